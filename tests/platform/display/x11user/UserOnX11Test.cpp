// USER on the X11 display: the program's own calls reach the window manager, and what X
// delivers goes through USER's input routing, so a window a modal dialog disabled stays deaf.
//
// The display of a process is chosen once and lives as long as the process, so this program
// starts its server before the first window and lets it end with the process (-terminate:
// the server goes when its last client does); killing it earlier would end the program.
#include <gtest/gtest.h>

#include "platform/win32/win32.h"
#include "app/resource.h"
#include "platform/display/x11/X11Display.h"
#include "platform/user/model/IconObject.h"
#include "platform/user/model/Screen.h"
#include "tests/support/DialogTemplateBuilder.h"
#include "tools/support/XvfbServer.h"
#include "tests/support/XvfbSkip.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Posted to the thread, not to a window, so PumpUntil knows it by its null `hwnd` as well as its
// number.
constexpr UINT kGiveUp = WM_USER + 99;

struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Needs no lock: Record fills it on the thread that pumps the messages, and the watchdog in
// PumpUntil only posts. SetUp empties it, as it outlives each test.
std::vector<Seen> seen;

LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Written down before any handling, so sent messages are kept as well as posted ones. Passing
    // WM_SYSCOMMAND on could close the window while the test still needs it.
    seen.push_back({window, message, wParam, lParam});
    // A close asked for is only written down.
    if (message == WM_SYSCOMMAND) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

bool Saw(HWND window, UINT message)
{
    for (const Seen& s : seen)
        if (s.window == window && s.message == message) return true;
    return false;
}

// Runs the thread's messages until `done`; false when 10 s went by first (a safety net).
bool PumpUntil(const std::function<bool()>& done)
{
    // Taken here because inside the watchdog the same call would give the watchdog's own id.
    const DWORD self = GetCurrentThreadId();
    std::mutex mutex;
    std::condition_variable over;
    bool finished = false;
    std::thread watchdog([&] {
        // GetMessageA blocks while the queue is empty, so a condition that never comes true would
        // hang the test. The posted message wakes it.
        std::unique_lock lock(mutex);
        if (!over.wait_for(lock, std::chrono::seconds(10), [&] { return finished; }))
            PostThreadMessageA(self, kGiveUp, 0, 0);
    });
    bool ok = false;
    MSG msg;
    // The condition is tested before each GetMessageA, so one that already holds returns at once
    // without waiting for another message.
    while (!(ok = done())) {
        // Zero means WM_QUIT and a negative value an error; both leave `ok` false.
        if (GetMessageA(&msg, nullptr, 0, 0) <= 0) break;
        if (!msg.hwnd && msg.message == kGiveUp) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    {
        // Set under the lock, so the watchdog can't miss it between testing the flag and falling
        // asleep. The join must come before return, since the thread uses locals of this function.
        std::lock_guard lock(mutex);
        finished = true;
    }
    over.notify_all();
    watchdog.join();
    return ok;
}

// The server, the X connection and the window class are made once for the suite; the list of
// windows is new for each test, as gtest builds a fresh fixture object every time.
class UserOnX11 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!fixture::XvfbServer::Installed()) return;
        server = new fixture::XvfbServer({"-terminate"});
        if (!server->Running()) return;
        // Both variables must be set before the first use of USER's screen, which picks the
        // display for the whole process.
        setenv("DISPLAY", server->Name().c_str(), 1);
        setenv("ANIMORA_DISPLAY", "x11", 1);
        // This connection is never closed, so the server keeps at least one client and -terminate
        // doesn't end it between tests.
        x = XOpenDisplay(server->Name().c_str());
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &Record;
        windowClass.lpszClassName = "X11UserTest";
        RegisterClassA(&windowClass);
    }

    void SetUp() override
    {
        // The skip comes first because `server` stays null when Xvfb isn't installed.
        SKIP_WITHOUT_XVFB();
        ASSERT_TRUE(server->Running()) << server->Why();
        ASSERT_TRUE(x);
        // The cast gives null when USER runs on another display, which the next line reports.
        backend = dynamic_cast<plat::display::X11Display*>(&plat::user::Screen());
        ASSERT_TRUE(backend) << "USER did not choose the X11 display";
        seen.clear();
    }

    void TearDown() override
    {
        for (HWND w : made) DestroyWindow(w);
    }

    HWND Make(const char* title, RECT r, HWND owner = nullptr)
    {
        // CreateWindowExA takes a size, not a corner: RECT{100, 100, 300, 250} becomes 200 by 150
        // at (100, 100). WS_POPUP adds no caption or border, so client coordinates count from that
        // corner.
        HWND w = CreateWindowExA(0, "X11UserTest", title, WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, owner, nullptr, nullptr, nullptr);
        made.push_back(w);
        return w;
    }

    void Click(int screenX, int screenY)
    {
        // The pointer moves first, as the server gives a press to the window under it. XSync
        // returns once the server has handled all three requests.
        XTestFakeMotionEvent(x, DefaultScreen(x), screenX, screenY, CurrentTime);
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        XTestFakeButtonEvent(x, 1, False, CurrentTime);
        XSync(x, False);
    }

    void AskToClose(HWND window)
    {
        // This is the message a window manager sends for its close button. With an empty event
        // mask the server delivers it to the client that created the window.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = backend->XWindowOf(window);
        event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
        XSendEvent(x, event.xclient.window, False, NoEventMask, &event);
        XSync(x, False);
    }

    static fixture::XvfbServer* server;  // left to end with the process, see above
    static ::Display* x;
    plat::display::X11Display* backend = nullptr;
    std::vector<HWND> made;
};

fixture::XvfbServer* UserOnX11::server = nullptr;
::Display* UserOnX11::x = nullptr;

}  // namespace

// Both windows get a click and a close request, the disabled owner first. The dialog's close is
// sent last, so once it shows up the owner's input has had its turn, and its absence from `seen`
// means something.
TEST_F(UserOnX11, AWindowDisabledUnderAModalOneTakesNoInputFromX)
{
    HWND owner = Make("Owner", RECT{100, 100, 300, 250});
    HWND dialog = Make("Dialog", RECT{400, 100, 600, 250}, owner);
    EnableWindow(owner, FALSE);
    ASSERT_TRUE(backend->Flush());

    // (150, 150) lies only in the owner and (450, 170) only in the dialog, so neither click can
    // reach the wrong window.
    Click(150, 150);
    AskToClose(owner);
    Click(450, 170);
    AskToClose(dialog);
    ASSERT_TRUE(PumpUntil([&] { return Saw(dialog, WM_SYSCOMMAND); }));

    EXPECT_FALSE(Saw(owner, WM_LBUTTONDOWN));
    EXPECT_FALSE(Saw(owner, WM_LBUTTONUP));
    EXPECT_FALSE(Saw(owner, WM_MOUSEMOVE));
    EXPECT_FALSE(Saw(owner, WM_SYSCOMMAND));
    bool clicked = false;
    for (const Seen& s : seen)
        if (s.window == dialog && s.message == WM_LBUTTONDOWN) {
            clicked = true;
            // The position is relative to the client area: 450 - 400 = 50 and 170 - 100 = 70.
            EXPECT_EQ(GET_X_LPARAM(s.lParam), 50);
            EXPECT_EQ(GET_Y_LPARAM(s.lParam), 70);
        }
    EXPECT_TRUE(clicked);
}

TEST_F(UserOnX11, TheDialogManagerTellsTheWindowManagerOfTitlesOwnersAndModality)
{
    HWND owner = Make("Main", RECT{100, 100, 400, 300});
    SetWindowTextA(owner, "Main \xA9");  // Windows-1252 ©

    struct Found {
        ::Window ownerX = 0;
        ::Window transientFor = 0;
        std::vector<Atom> state;
        std::string title;
        bool ownerDisabled = false;
    };
    // A dialog procedure is a plain function pointer, so the lambda can't capture anything; it
    // reaches these because they are static. They keep their values between runs, hence the reset
    // below.
    static Found found;
    static plat::display::X11Display* display;
    static ::Display* server;
    display = backend;
    server = x;
    found = Found{};
    ASSERT_TRUE(backend->Flush());
    found.ownerX = backend->XWindowOf(owner);
    ASSERT_NE(found.ownerX, 0u);

    fixture::DialogLayout layout;
    layout.caption = "About";
    layout.cx = 120;
    layout.cy = 60;
    const auto bytes = fixture::BuildDialogTemplate(layout);
    auto procedure = [](HWND hDlg, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            // WM_INITDIALOG comes before the dialog is shown. The posted message waits in the
            // queue until the modal loop fetches it.
            PostMessageA(hDlg, WM_USER, 0, 0);
            return TRUE;
        }
        if (message != WM_USER) return FALSE;
        // Shown by now, inside the modal loop.
        display->Flush();
        const ::Window xid = display->XWindowOf(hDlg);
        XGetTransientForHint(server, xid, &found.transientFor);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(server, xid, XInternAtom(server, "_NET_WM_STATE", False), 0, 16, False, XA_ATOM, &type,
                           &format, &count, &after, &data);
        // Xlib hands over 32-bit items as longs, the size of an Atom, so they can be read
        // directly. A missing property leaves `data` null and the list empty.
        for (unsigned long i = 0; data && i < count; ++i) found.state.push_back(reinterpret_cast<Atom*>(data)[i]);
        if (data) XFree(data);
        // Has to be read before EndDialog, which enables the owner again.
        found.ownerDisabled = !IsWindowEnabled(GetWindow(hDlg, GW_OWNER));
        EndDialog(hDlg, 7);
        return TRUE;
    };
    // Blocks until EndDialog; its 7 coming back shows that the procedure ran to its end, as
    // failure gives 0 or -1.
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), owner, procedure, 0),
              7);

    EXPECT_EQ(found.transientFor, found.ownerX);
    // Comparing the whole list also rules out any further state beside the modal one.
    EXPECT_EQ(found.state, (std::vector<Atom>{XInternAtom(x, "_NET_WM_STATE_MODAL", False)}));
    EXPECT_TRUE(found.ownerDisabled);

    ASSERT_TRUE(backend->Flush());
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(x, found.ownerX, XInternAtom(x, "_NET_WM_NAME", False), 0, 64, False, AnyPropertyType, &type,
                       &format, &count, &after, &data);
    const std::string title = data ? std::string(reinterpret_cast<char*>(data), count) : "";
    if (data) XFree(data);
    // The single byte A9 set through the ANSI call must arrive as its UTF-8 form, C2 A9.
    EXPECT_EQ(title, "Main \xC2\xA9");
}

TEST_F(UserOnX11, TheWindowsIconAndThePointersShapeReachTheServer)
{
    HWND window = Make("Icons", RECT{100, 400, 300, 500});
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_APP));
    ASSERT_TRUE(icon);
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    ASSERT_TRUE(backend->Flush());

    const auto image = plat::user::IconImageOf(icon);
    ASSERT_TRUE(image);
    // The property holds width, height, then one ARGB value per pixel, so a 32 by 32 icon takes 2
    // + 1024 = 1026 items. The exact comparison allows one image only.
    std::vector<std::uint32_t> expected{static_cast<std::uint32_t>(image->width),
                                        static_cast<std::uint32_t>(image->height)};
    expected.insert(expected.end(), image->argb.begin(), image->argb.end());
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads at most 65536 items; a 256 by 256 icon would need 65538 and come back cut short.
    XGetWindowProperty(x, backend->XWindowOf(window), XInternAtom(x, "_NET_WM_ICON", False), 0, 1 << 16, False,
                       XA_CARDINAL, &type, &format, &count, &after, &data);
    std::vector<std::uint32_t> got;
    for (unsigned long i = 0; data && i < count; ++i)
        got.push_back(static_cast<std::uint32_t>(reinterpret_cast<const long*>(data)[i]));
    if (data) XFree(data);
    EXPECT_EQ(got, expected);

    // The pointer over the window shows the program's link cursor, hot spot and all.
    SetCursor(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_LINK_CURSOR)));
    // XFixes reports the cursor on display at the moment, so the pointer must stand inside the
    // window, which covers (100, 400) to (300, 500).
    XTestFakeMotionEvent(x, DefaultScreen(x), 150, 450, CurrentTime);
    XSync(x, False);
    ASSERT_TRUE(backend->Flush());
    XFixesCursorImage* shown = XFixesGetCursorImage(x);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, 32);
    EXPECT_EQ(shown->height, 32);
    EXPECT_EQ(shown->xhot, 12);
    EXPECT_EQ(shown->yhot, 1);
    XFree(shown);

    // No cursor hides the pointer.
    SetCursor(nullptr);
    ASSERT_TRUE(backend->Flush());
    shown = XFixesGetCursorImage(x);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, 1);
    // The top byte is alpha, so the one pixel left is fully transparent.
    EXPECT_EQ(shown->pixels[0] >> 24, 0u);
    XFree(shown);
}
