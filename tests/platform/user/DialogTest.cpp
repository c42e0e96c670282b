// The dialog manager: templates made into windows where the platform puts them, the keys of
// a dialog, the modal loop and its owner, the dialog procedure's conventions, bad templates.
#include "platform/core/Object.h"
#include "platform/testing/SyntheticInput.h"
#include "platform/win32/win32.h"
#include "tests/support/DialogTemplateBuilder.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr std::uint16_t kHelpId = 3;
constexpr std::uint16_t kBannerId = 1000;

// The main dialog of the demo, as its resource script writes it.
fixture::DialogLayout DemoLike()
{
    fixture::DialogLayout layout;
    layout.cx = 191;
    layout.cy = 111;
    layout.caption = "Test";
    // Places and sizes are in dialog units. The creation order is also the tab order, so with two
    // tab stops the round is IDOK, IDCANCEL, IDOK.
    layout.items = {
        {kButton | BS_DEFPUSHBUTTON, 0, 39, 90, 50, 14, IDOK, 0x0080, "", "About", 0},
        {kButton | BS_PUSHBUTTON, 0, 102, 90, 50, 14, IDCANCEL, 0x0080, "", "Exit", 0},
        {WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 0, 23, 19, 45, 19, 1000, 0x0082, "", "", 0},
    };
    return layout;
}

// What the dialog procedure saw; it ends the dialog on a command when asked to.
struct Seen {
    std::vector<int> commands;
    bool endOnCommand = false;
    // The answer to WM_INITDIALOG: TRUE lets the dialog manager set the first focus, FALSE says
    // the procedure has seen to it.
    INT_PTR initAnswer = TRUE;
    // Set on WM_INITDIALOG, so it stays null when a dialog fails before that message.
    HWND dialog = nullptr;
};
// A dialog procedure is a plain function and cannot reach the fixture, so SetUp points this at the
// test's record. Procedure uses it unchecked, so it must be set as long as a dialog can receive
// messages.
Seen* seen = nullptr;

INT_PTR CALLBACK Procedure(HWND hDlg, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: seen->dialog = hDlg; return seen->initAnswer;
    case WM_COMMAND:
        seen->commands.push_back(LOWORD(wParam));
        // The command's id becomes the result of the modal call. Only the modal test asks for
        // this, as EndDialog is not how a modeless dialog is closed.
        if (seen->endOnCommand) EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    case WM_USER + 7:
        // Handled, with its result left where the dialog manager reads it.
        SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 42);
        return TRUE;
    // FALSE hands the message to the dialog manager's default handling, on which the close box and
    // the focus keys depend.
    default: return FALSE;
    }
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counts are taken before each test and compared afterwards, so objects that already
        // live in the process do not matter.
        seen = &record;
        windowsBefore = plat::LiveObjectCount(plat::ObjectKind::Window);
        fontsBefore = plat::LiveObjectCount(plat::ObjectKind::Font);
    }
    void TearDown() override
    {
        // A test may have destroyed its dialog already. This comes before seen is cleared, as the
        // messages of destruction still reach Procedure.
        if (modeless && IsWindow(modeless)) DestroyWindow(modeless);
        seen = nullptr;
        EXPECT_EQ(plat::LiveObjectCount(plat::ObjectKind::Window), windowsBefore);
        EXPECT_EQ(plat::LiveObjectCount(plat::ObjectKind::Font), fontsBefore) << "the dialog's font is freed with it";
    }

    HWND Modeless(const fixture::DialogLayout& layout)
    {
        bytes = fixture::BuildDialogTemplate(layout);
        // WM_INITDIALOG arrives inside this call, so a test must set up the record before it calls
        // Modeless. The result is null when creation fails.
        modeless = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                              &Procedure, 0);
        return modeless;
    }

    // The loop of a modeless dialog: what is queued goes through IsDialogMessageA.
    void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A nonzero answer means that the message has been dealt with, and dispatching it
            // again would handle it twice. The loop stops at an empty queue and does not wait for
            // more.
            if (!IsDialogMessageA(modeless, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    }

    // GetWindowRect answers in screen coordinates. Subtracting the screen position of the parent's
    // client origin gives the place the template speaks of.
    static RECT ClientRectInDialog(HWND control)
    {
        RECT r;
        GetWindowRect(control, &r);
        POINT origin{0, 0};
        ClientToScreen(GetParent(control), &origin);
        OffsetRect(&r, -origin.x, -origin.y);
        return r;
    }

    Seen record;
    // DWORD elements give the template the alignment it needs, and as a member the buffer outlasts
    // the call that reads it.
    std::vector<std::uint32_t> bytes;
    HWND modeless = nullptr;
    int windowsBefore = 0;
    int fontsBefore = 0;
};

TEST_F(DialogTest, ControlsLandWhereTheDialogFontsBaseUnitsPutThem)
{
    HWND dialog = Modeless(DemoLike());
    ASSERT_NE(dialog, nullptr);
    RECT client;
    GetClientRect(dialog, &client);
    // 8-point "MS Sans Serif": 6 x 13 base units; x * 6 / 4 and y * 13 / 8, rounded.
    EXPECT_EQ(client.right, 287);
    // 111 * 13 / 8 is 180.375 and becomes 180, while the width, 191 * 6 / 4, is 286.5 and goes up
    // to 287.
    EXPECT_EQ(client.bottom, 180);

    struct Want {
        int id;
        RECT rect;
    };
    // Position and size are rounded separately. For control 1000, x is 34.5, so 35, and the width
    // is 67.5, so 68, which puts the right edge at 103. Scaling the edge itself, 68 * 6 / 4, would
    // give 102.
    const Want wants[] = {
        {IDOK, {59, 146, 59 + 75, 146 + 23}},
        {IDCANCEL, {153, 146, 153 + 75, 146 + 23}},
        {1000, {35, 31, 35 + 68, 31 + 31}},
    };
    for (const Want& want : wants) {
        HWND control = GetDlgItem(dialog, want.id);
        ASSERT_NE(control, nullptr) << "control " << want.id;
        const RECT got = ClientRectInDialog(control);
        EXPECT_EQ(got.left, want.rect.left) << "control " << want.id;
        EXPECT_EQ(got.top, want.rect.top) << "control " << want.id;
        EXPECT_EQ(got.right, want.rect.right) << "control " << want.id;
        EXPECT_EQ(got.bottom, want.rect.bottom) << "control " << want.id;
        EXPECT_EQ(GetDlgCtrlID(control), want.id);
    }
    EXPECT_NE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0) << "DS_MODALFRAME";
    EXPECT_EQ(GetWindowLongA(dialog, GWL_STYLE) & WS_VISIBLE, 0) << "the template has no WS_VISIBLE";
    EXPECT_NE(SendMessageA(dialog, WM_GETFONT, 0, 0), 0);
    // The controls are given the dialog's own font handle, not a copy.
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, IDOK), WM_GETFONT, 0, 0), SendMessageA(dialog, WM_GETFONT, 0, 0));
    EXPECT_EQ(GetDlgItem(dialog, 4242), nullptr);
    // The low word is the default button's id, and DC_HASDEFID in the high word says that there is
    // one.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
}

TEST_F(DialogTest, InitDialogsAnswerDecidesTheFirstFocus)
{
    for (INT_PTR answer : {TRUE, FALSE}) {
        // Assigning in place keeps seen valid, as it points at this same object.
        record = Seen{};
        record.initAnswer = answer;
        HWND dialog = Modeless(DemoLike());
        ASSERT_NE(dialog, nullptr);
        if (answer) {
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK)) << "the first tab stop";
        } else {
            EXPECT_NE(GetFocus(), GetDlgItem(dialog, IDOK));
        }
        // Each pass has to destroy its own dialog, because Modeless overwrites the handle and
        // TearDown knows only the last one.
        DestroyWindow(dialog);
    }
}

// Three tab stops, so that going back and going forward reach different buttons.
fixture::DialogLayout ThreeButtons()
{
    fixture::DialogLayout layout = DemoLike();
    layout.items.insert(layout.items.begin() + 2, {kButton | BS_PUSHBUTTON, 0, 102, 70, 50, 14, kHelpId, 0x0080, "", "Help", 0});
    return layout;
}

// Shift held down around the key.
constexpr UINT kShifted = 0x10000;

TEST_F(DialogTest, TheDialogKeys)
{
    struct Case {
        const char* name;
        int focusId;  // 0: leave the first focus
        int disabledId;  // 0: every button enabled
        std::vector<UINT> keys;
        std::vector<int> commands;
        int focusAfter;
    };
    const Case cases[] = {
        {"Enter clicks the default push button", 0, 0, {VK_RETURN}, {IDOK}, IDOK},
        {"Enter on another push button clicks that one", IDCANCEL, 0, {VK_RETURN}, {IDCANCEL}, IDCANCEL},
        {"Esc sends IDCANCEL", 0, 0, {VK_ESCAPE}, {IDCANCEL}, IDOK},
        {"Space clicks the focused button", IDCANCEL, 0, {VK_SPACE}, {IDCANCEL}, IDCANCEL},
        {"Tab moves to the next tab stop", 0, 0, {VK_TAB}, {}, IDCANCEL},
        {"Tab goes round", 0, 0, {VK_TAB, VK_TAB, VK_TAB}, {}, IDOK},
        {"Shift+Tab goes back, round to the last", 0, 0, {kShifted | VK_TAB}, {}, kHelpId},
        {"Shift+Tab twice", 0, 0, {kShifted | VK_TAB, kShifted | VK_TAB}, {}, IDCANCEL},
        {"Tab after Tab after Shift+Tab", 0, 0, {kShifted | VK_TAB, VK_TAB, VK_TAB}, {}, IDCANCEL},
        {"Tab passes over a disabled button", 0, IDCANCEL, {VK_TAB}, {}, kHelpId},
        {"Shift+Tab passes over a disabled button", kHelpId, IDCANCEL, {kShifted | VK_TAB}, {}, IDOK},
        {"Enter off the push buttons clicks the default one", kBannerId, 0, {VK_RETURN}, {IDOK}, kBannerId},
        {"Enter does not click a disabled default button", kBannerId, IDOK, {VK_RETURN}, {}, kBannerId},
        {"Esc does nothing while IDCANCEL is disabled", 0, IDCANCEL, {VK_ESCAPE}, {}, IDOK},
    };
    for (const Case& c : cases) {
        record = Seen{};
        HWND dialog = Modeless(ThreeButtons());
        ASSERT_NE(dialog, nullptr);
        ShowWindow(dialog, SW_SHOWNORMAL);
        SetActiveWindow(dialog);
        if (c.focusId) SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, c.focusId)), TRUE);
        if (c.disabledId) EnableWindow(GetDlgItem(dialog, c.disabledId), FALSE);
        Pump();
        for (UINT key : c.keys) {
            if (key & kShifted) plat::testing::KeyDown(VK_SHIFT);
            plat::testing::PressKey(key & ~kShifted);
            if (key & kShifted) plat::testing::KeyUp(VK_SHIFT);
            Pump();
        }
        EXPECT_EQ(record.commands, c.commands) << c.name;
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, c.focusAfter)) << c.name;
        DestroyWindow(dialog);
    }
}

// The default push button, as the buttons themselves report it.
std::vector<int> ButtonsShownDefault(HWND dialog)
{
    std::vector<int> ids;
    for (int id : {IDOK, IDCANCEL, static_cast<int>(kHelpId)})
        if (SendMessageA(GetDlgItem(dialog, id), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) ids.push_back(id);
    return ids;
}

TEST_F(DialogTest, TheFocusAndTheDefaultButtonOutlastADeactivation)
{
    HWND dialog = Modeless(ThreeButtons());
    ShowWindow(dialog, SW_SHOWNORMAL);
    SetActiveWindow(dialog);
    Pump();
    EXPECT_EQ(ButtonsShownDefault(dialog), std::vector<int>{IDOK});
    plat::testing::PressKey(VK_TAB);
    Pump();
    ASSERT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
    EXPECT_EQ(ButtonsShownDefault(dialog), std::vector<int>{IDCANCEL}) << "the default frame follows the focus";

    HWND other = CreateWindowExA(0, "static", "other", WS_POPUP | WS_VISIBLE, 400, 10, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    SetActiveWindow(other);
    Pump();
    EXPECT_NE(GetFocus(), GetDlgItem(dialog, IDCANCEL));
    SetActiveWindow(dialog);
    Pump();
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL)) << "the dialog gets back the focus it had";
    EXPECT_EQ(ButtonsShownDefault(dialog), std::vector<int>{IDCANCEL});
    plat::testing::PressKey(VK_RETURN);
    Pump();
    EXPECT_EQ(record.commands, std::vector<int>{IDCANCEL}) << "Enter clicks the button that had the focus";

    plat::testing::PressKey(VK_TAB);
    Pump();
    EXPECT_EQ(ButtonsShownDefault(dialog), std::vector<int>{kHelpId});
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kBannerId)), TRUE);
    EXPECT_EQ(ButtonsShownDefault(dialog), std::vector<int>{IDOK}) << "off the buttons, the dialog's default again";
    SendMessageA(dialog, DM_SETDEFID, kHelpId, 0);
    EXPECT_EQ(ButtonsShownDefault(dialog), std::vector<int>{kHelpId}) << "a new default id";

    // The control that had the focus has gone meanwhile: the first tab stop gets it.
    SetActiveWindow(other);
    Pump();
    DestroyWindow(GetDlgItem(dialog, kBannerId));
    SetActiveWindow(dialog);
    Pump();
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    DestroyWindow(other);
}

TEST_F(DialogTest, TheCloseBoxSendsIdCancel)
{
    HWND dialog = Modeless(DemoLike());
    ShowWindow(dialog, SW_SHOWNORMAL);
    SetActiveWindow(dialog);
    Pump();
    SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
    EXPECT_EQ(record.commands, std::vector<int>{IDCANCEL});
    EXPECT_TRUE(IsWindow(dialog)) << "the dialog decides what IDCANCEL does";

    // As Esc, the close box does nothing while the IDCANCEL button is disabled.
    EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
    SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
    EXPECT_EQ(record.commands, std::vector<int>{IDCANCEL});
}

TEST_F(DialogTest, AHandledMessageAnswersWithItsMessageResult)
{
    HWND dialog = Modeless(DemoLike());
    // Procedure itself returns TRUE, which only says that it handled the message. The sender gets
    // the value stored at DWLP_MSGRESULT.
    EXPECT_EQ(SendMessageA(dialog, WM_USER + 7, 0, 0), 42);
}

TEST_F(DialogTest, TheModalLoopDisablesTheOwnerUntilTheDialogEnds)
{
    HWND owner = CreateWindowExA(0, "static", "owner", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
    SetActiveWindow(owner);
    bytes = fixture::BuildDialogTemplate(DemoLike());
    // Without this the Esc command would be noted but EndDialog not called, and the modal call
    // below would not return.
    record.endOnCommand = true;

    // Taken on this thread, because inside the driver the same call would name the driver.
    const DWORD ui = GetCurrentThreadId();
    bool ownerDisabledWhileOpen = false;
    // DialogBoxIndirectParamA holds this thread until the dialog ends, so a second thread has to
    // look at the owner and press the key. It first waits for the dialog's thread to settle.
    std::thread driver([&] {
        ASSERT_TRUE(plat::testing::WaitUntilSettled(ui));
        ownerDisabledWhileOpen = !IsWindowEnabled(owner);
        plat::testing::PressKey(VK_ESCAPE);
    });
    const INT_PTR result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), owner,
                                                   &Procedure, 0);
    // After the join the driver's plain bool can be read without a lock.
    driver.join();
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(ownerDisabledWhileOpen);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(record.dialog));
    EXPECT_EQ(GetActiveWindow(), owner) << "activation goes back to the owner";
    DestroyWindow(owner);
}

TEST_F(DialogTest, BadTemplatesMakeNoDialog)
{
    // Failure is -1, which cannot be mistaken for a command id passed to EndDialog.
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, nullptr, nullptr, &Procedure, 0), -1);

    fixture::DialogLayout unknown = DemoLike();
    // The three controls before this one can be made, so the failure comes with the dialog half
    // built. TearDown then checks that neither windows nor the font are left behind.
    unknown.items.push_back({WS_CHILD | WS_VISIBLE, 0, 0, 0, 10, 10, 5, 0, "NoSuchClass", "", 0});
    bytes = fixture::BuildDialogTemplate(unknown);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, &Procedure, 0),
              -1)
        << "a control that cannot be made fails the dialog";
    EXPECT_EQ(record.dialog, nullptr) << "no WM_INITDIALOG";
}

TEST_F(DialogTest, SendDlgItemMessageReachesTheItemByItsId)
{
    HWND dialog = Modeless(DemoLike());
    char text[16] = "";
    EXPECT_EQ(SendDlgItemMessageA(dialog, IDOK, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_STREQ(text, "About");
    EXPECT_EQ(SendDlgItemMessageA(dialog, 4711, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 0)
        << "no such item";
}

TEST_F(DialogTest, DialogBoxParamRunsATemplateOfTheProgramsResources)
{
    record.endOnCommand = true;
    const DWORD ui = GetCurrentThreadId();
    std::thread driver([&] {
        ASSERT_TRUE(plat::testing::WaitUntilSettled(ui));
        plat::testing::PressKey(VK_ESCAPE);
    });
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(300), nullptr, &Procedure, 0);
    driver.join();
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(record.commands, std::vector<int>{IDCANCEL});
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(301), nullptr, &Procedure, 0), -1)
        << "no such template";
}

}  // namespace
