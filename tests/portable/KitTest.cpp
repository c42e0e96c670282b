// The kit on whichever API is below it: the window base takes over a window, routes its
// messages through the map to the window's own procedure and gives that procedure back on
// the final message; the modal dialog base runs a template of the program's resources.
#include "platform/atl/AtlKit.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sends three private messages to a subclassed window and tells from each result who answered: a
// handler of Taker, or OwnProcedure, which also records what reaches it. Destroying the window
// then shows the order in which the base lets go. The dialog tests run a template whose init
// handler posts its own cancel, so DoModal returns without a user, and then ask for a template
// that does not exist.
constexpr UINT kHandled = WM_USER + 1;
constexpr UINT kDeclined = WM_USER + 2;  // the handler clears the handled flag
constexpr UINT kUnmapped = WM_USER + 3;

// One list for the whole process, since a window procedure has no object to keep it in; a test
// clears it before counting.
std::vector<UINT>& OwnProcedureSaw()
{
    static std::vector<UINT> seen;
    return seen;
}

LRESULT CALLBACK OwnProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages below WM_USER stay out of the list, so creation and destruction traffic cannot
    // disturb it. The result names the message: WM_USER + 2 gives 102, which no handler here
    // returns for the messages sent.
    if (message >= WM_USER) {
        OwnProcedureSaw().push_back(message);
        return 100 + static_cast<LRESULT>(message - WM_USER);
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

class Taker : public atlkit::CWindowImpl<Taker> {
public:
    BEGIN_MSG_MAP(Taker)
    MESSAGE_HANDLER(kHandled, OnHandled)
    MESSAGE_HANDLER(kDeclined, OnDeclined)
    END_MSG_MAP()

    LRESULT OnHandled(UINT, WPARAM wParam, LPARAM, BOOL&) { return 7 + static_cast<LRESULT>(wParam); }
    LRESULT OnDeclined(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        // With the flag cleared the 0 below is not the answer: the message goes on to the window's
        // own procedure and the sender gets 102.
        handled = FALSE;
        return 0;
    }
    void OnFinalMessage(HWND hWnd) override
    {
        ++finalMessages;
        // Read while the handle is still valid; the test expects the original procedure here, so
        // the base must restore it before this call.
        procedureAtFinalMessage = ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
    }

    int finalMessages = 0;
    LONG_PTR procedureAtFinalMessage = 0;
};

TEST(WindowBase, RoutesThroughTheMapAndGivesTheProcedureBack)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &OwnProcedure;
    wc.hInstance = reinterpret_cast<HINSTANCE>(::GetModuleHandleA(nullptr));
    wc.lpszClassName = "KitTestOwn";
    ::RegisterClassExA(&wc);
    HWND window = ::CreateWindowExA(0, "KitTestOwn", "", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, wc.hInstance,
                                    nullptr);
    ASSERT_NE(window, nullptr);
    const LONG_PTR own = ::GetWindowLongPtrA(window, GWLP_WNDPROC);
    OwnProcedureSaw().clear();

    Taker taker;
    ASSERT_TRUE(taker.SubclassWindow(window));
    EXPECT_EQ(taker.m_hWnd, window);
    EXPECT_NE(::GetWindowLongPtrA(window, GWLP_WNDPROC), own);
    // Refused because the object already holds a window; a second takeover would otherwise save
    // the kit's procedure as the original one.
    EXPECT_FALSE(taker.SubclassWindow(window)) << "an object takes over one window";

    EXPECT_EQ(::SendMessageA(window, kHandled, 2, 0), 9) << "the handler's result";
    EXPECT_EQ(::SendMessageA(window, kDeclined, 0, 0), 102) << "declined: the window's own procedure answers";
    EXPECT_EQ(::SendMessageA(window, kUnmapped, 0, 0), 103) << "not in the map: the window's own procedure answers";
    // kHandled is absent: a handled message must not reach the window's own procedure as well.
    EXPECT_EQ(OwnProcedureSaw(), (std::vector<UINT>{kDeclined, kUnmapped}));

    ::DestroyWindow(window);
    // DestroyWindow returns after the destruction messages have been handled, so the results can
    // be checked at once.
    EXPECT_EQ(taker.finalMessages, 1);
    EXPECT_EQ(taker.procedureAtFinalMessage, own);
    EXPECT_EQ(taker.m_hWnd, nullptr);
    ::UnregisterClassA("KitTestOwn", wc.hInstance);
}

TEST(WindowBase, NoWindowIsNotTakenOver)
{
    Taker taker;
    EXPECT_FALSE(taker.SubclassWindow(nullptr));
    EXPECT_EQ(taker.m_hWnd, nullptr);
}

class KitDialog : public atlkit::CAxDialogImpl<KitDialog> {
public:
    enum { IDD = 201 };

    BEGIN_MSG_MAP(KitDialog)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    END_MSG_MAP()

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        windowAtInit = m_hWnd;
        placeholderFound = GetDlgItem(1000) != nullptr;
        // Ended through the dialog's own message loop, as a person's Esc would end it.
        ::PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        // Nonzero lets the dialog manager set the initial focus itself.
        return 1;
    }
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
        // 42 differs from IDCANCEL (2) and from the failure value -1, so DoModal can only have got
        // it from here.
        EndDialog(42);
        return 0;
    }

    HWND windowAtInit = nullptr;
    bool placeholderFound = false;
};

class Missing : public atlkit::CAxDialogImpl<Missing> {
public:
    enum { IDD = 299 };
    BEGIN_MSG_MAP(Missing)
    END_MSG_MAP()
};

TEST(DialogBase, RunsATemplateOfTheModuleModally)
{
    // The templates are looked up in the module's resource instance, so it is set before the first
    // DoModal.
    atlkit::Module().Init(nullptr, reinterpret_cast<HINSTANCE>(::GetModuleHandleA(nullptr)));
    KitDialog dialog;
    EXPECT_EQ(dialog.DoModal(nullptr), 42);
    EXPECT_NE(dialog.windowAtInit, nullptr) << "the object had its window by WM_INITDIALOG";
    EXPECT_TRUE(dialog.placeholderFound);
    EXPECT_EQ(dialog.m_hWnd, nullptr) << "let go after the final message";

    WNDCLASSEXA host{};
    host.cbSize = sizeof host;
    EXPECT_TRUE(::GetClassInfoExA(atlkit::Module().GetResourceInstance(), "AtlAxWin", &host))
        << "control hosting is registered";

    Missing missing;
    EXPECT_EQ(missing.DoModal(nullptr), -1) << "no such template";
}

}  // namespace
