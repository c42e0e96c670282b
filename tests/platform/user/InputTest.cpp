// Input from the display, as the program sees it: which window gets it, in which messages,
// and what a disabled window, a transparent child, the focus and the close box change.
#include "platform/testing/MessagePump.h"
#include "platform/testing/SyntheticInput.h"
#include "tests/platform/user/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using usertest::Recorder;

// The caption and system menu give the window the close box that the last tests aim at.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

// Gives each test an active top-level window whose messages are recorded, with the log emptied of
// what creating it caused.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        top = recorder.Create(kDialogStyle, nullptr, RECT{100, 100, 300, 250});
        ASSERT_NE(top, nullptr);
        SetActiveWindow(top);
        // Pumping has to come before the clear, or messages still queued from creation and
        // activation would be counted in the test.
        plat::testing::PumpMessages();
        recorder.Clear();
    }

    // Synthetic input takes screen coordinates, while the tests think in client ones; the frame
    // and caption lie between the two.
    POINT ClientPoint(HWND window, int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(window, &p);
        return p;
    }

    Recorder recorder;
    HWND top = nullptr;
};

TEST_F(InputTest, MouseOverTheClientAreaAsksTheWindowThenMovesAndClicks)
{
    const POINT at = ClientPoint(top, 10, 20);
    ASSERT_TRUE(plat::testing::Click(at));
    plat::testing::PumpMessages();

    // One click is three events: move, press and release. For each the window is first asked what
    // lies under the point, then told to set the cursor, and then gets the mouse message itself.
    const std::vector<UINT> want = {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE,  WM_NCHITTEST, WM_SETCURSOR,
                                    WM_LBUTTONDOWN, WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONUP};
    EXPECT_EQ(recorder.Messages(top, {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}), want);
    for (const auto& seen : recorder.Log()) {
        if (seen.message == WM_SETCURSOR) {
            EXPECT_EQ(reinterpret_cast<HWND>(seen.wParam), top);
            // The hit-test code is the low word and is signed: HTERROR, expected for a disabled
            // window, is negative and would not compare equal without the cast.
            EXPECT_EQ(static_cast<SHORT>(LOWORD(seen.lParam)), HTCLIENT);
        }
        if (seen.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(seen.lParam, MAKELPARAM(10, 20)) << "client coordinates";
            // The button flag describes the state after the event, so it is set on the press and
            // already clear on the release.
            EXPECT_EQ(seen.wParam & MK_LBUTTON, WPARAM{MK_LBUTTON});
        }
        if (seen.message == WM_LBUTTONUP) {
            EXPECT_EQ(seen.wParam & MK_LBUTTON, WPARAM{0});
        }
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, at.x);
    EXPECT_EQ(cursor.y, at.y);
}

TEST_F(InputTest, MovesThatPileUpAreReadAsOne)
{
    // Five moves are queued before anything is read. They collapse into one message that carries
    // the last position, x = 4.
    for (int x = 0; x < 5; ++x) plat::testing::MoveMouse(ClientPoint(top, x, 5));
    plat::testing::PumpMessages();
    ASSERT_EQ(recorder.Count(top, WM_MOUSEMOVE), 1);
    for (const auto& seen : recorder.Log())
        if (seen.message == WM_MOUSEMOVE) {
            EXPECT_EQ(seen.lParam, MAKELPARAM(4, 5));
        }
}

TEST_F(InputTest, ATransparentChildPassesThePointToItsParent)
{
    // The child covers the clicked point. Without SS_NOTIFY a static control answers
    // HTTRANSPARENT, so the click goes on to the parent, in the parent's own client coordinates.
    HWND child = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 0, 0, 50, 50, top, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    plat::testing::Click(ClientPoint(top, 5, 5));
    plat::testing::PumpMessages();
    EXPECT_EQ(recorder.Count(top, WM_LBUTTONDOWN), 1);
    for (const auto& seen : recorder.Log())
        if (seen.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(seen.lParam, MAKELPARAM(5, 5));
        }
}

TEST_F(InputTest, AClickReachesTheWindowWhoseRectangleHoldsItLeftAndTopEdgesIncluded)
{
    // A child that takes the mouse, 50 x 30 at (20, 20) of the client area.
    HWND child = recorder.Create(WS_CHILD | WS_VISIBLE, top, RECT{20, 20, 70, 50});
    ASSERT_NE(child, nullptr);
    struct Case {
        POINT point;  // client coordinates of `top`
        bool onChild;
    };
    const Case cases[] = {
        {{20, 20}, true}, {{69, 49}, true}, {{69, 20}, true},   {{20, 49}, true},
        {{70, 20}, false}, {{20, 50}, false}, {{19, 30}, false}, {{40, 19}, false},
    };
    for (const Case& c : cases) {
        recorder.Clear();
        plat::testing::Click(ClientPoint(top, c.point.x, c.point.y));
        plat::testing::PumpMessages();
        EXPECT_EQ(recorder.Count(child, WM_LBUTTONDOWN), c.onChild ? 1 : 0) << c.point.x << "," << c.point.y;
        EXPECT_EQ(recorder.Count(top, WM_LBUTTONDOWN), c.onChild ? 0 : 1) << c.point.x << "," << c.point.y;
    }
}

TEST_F(InputTest, AClickActivatesTheWindowItLandsOnUnlessItIsDisabled)
{
    HWND other = recorder.Create(kDialogStyle, nullptr, RECT{400, 100, 560, 220});
    ASSERT_NE(other, nullptr);
    SetActiveWindow(top);  // a new visible window took the activation
    plat::testing::PumpMessages();
    ASSERT_EQ(GetActiveWindow(), top);
    recorder.Clear();
    plat::testing::Click(ClientPoint(other, 10, 10));
    plat::testing::PumpMessages();
    EXPECT_EQ(GetActiveWindow(), other) << "a click activates";
    EXPECT_EQ(recorder.Count(other, WM_LBUTTONDOWN), 1) << "and is delivered too";
    EXPECT_GE(recorder.Count(top, WM_ACTIVATE), 1) << "the other window is told it lost activation";

    EnableWindow(top, FALSE);
    plat::testing::Click(ClientPoint(top, 10, 10));
    plat::testing::PumpMessages();
    EXPECT_EQ(GetActiveWindow(), other) << "a disabled window is not activated by a click";
    EnableWindow(top, TRUE);
    DestroyWindow(other);
}

TEST_F(InputTest, ADisabledWindowGetsOnlyTheCursorQuestion)
{
    EnableWindow(top, FALSE);
    // Drops whatever disabling the window has sent, so that the counts cover the click alone.
    recorder.Clear();
    plat::testing::Click(ClientPoint(top, 10, 10));
    plat::testing::PumpMessages();
    EXPECT_EQ(recorder.Count(top, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(recorder.Count(top, WM_MOUSEMOVE), 0);
    EXPECT_EQ(recorder.Count(top, WM_NCHITTEST), 0);
    // One for each of move, press and release. No hit test is asked, so the code in the message is
    // HTERROR instead of a place in the window.
    ASSERT_EQ(recorder.Count(top, WM_SETCURSOR), 3);
    for (const auto& seen : recorder.Log())
        if (seen.message == WM_SETCURSOR) {
            EXPECT_EQ(static_cast<SHORT>(LOWORD(seen.lParam)), HTERROR);
        }
    EnableWindow(top, TRUE);
}

TEST_F(InputTest, KeysGoToTheFocus)
{
    // Created through the same recorder, so the log shows both that the child got the keys and
    // that its parent did not.
    HWND child = recorder.Create(WS_CHILD | WS_VISIBLE, top, RECT{0, 0, 20, 20}, 7);
    SetFocus(child);
    plat::testing::PumpMessages();
    recorder.Clear();
    plat::testing::PressKey(VK_SPACE);
    plat::testing::PumpMessages();
    EXPECT_EQ(recorder.Messages(child, {WM_KEYDOWN, WM_KEYUP}), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
    EXPECT_EQ(recorder.Count(top, WM_KEYDOWN), 0);
    for (const auto& seen : recorder.Log()) {
        if (seen.message == WM_KEYDOWN) {
            EXPECT_EQ(seen.wParam, WPARAM{VK_SPACE});
        }
        if (seen.message == WM_KEYUP) {
            // Bit 31 of a key message's lParam is set when the key goes up.
            EXPECT_NE(seen.lParam & (LPARAM{1} << 31), 0) << "a release";
        }
    }
}

TEST_F(InputTest, KeyStateFollowsTheInputRead)
{
    plat::testing::KeyDown(VK_SHIFT);
    // The key state changes as the thread reads its input, so the queue has to be pumped before
    // each check. The high bit of the result means the key is down.
    plat::testing::PumpMessages();
    EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
    plat::testing::KeyUp(VK_SHIFT);
    plat::testing::PumpMessages();
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(InputTest, TheCloseBoxAndTheWindowManagersCloseBothSendClose)
{
    RECT r;
    GetWindowRect(top, &r);
    // The close box sits at the right end of the caption bar.
    const POINT box{r.right - 3 - 2 - 8, r.top + 3 + 10};
    plat::testing::Click(box);
    plat::testing::PumpMessages();
    // The press and release arrive as non-client messages; the completed click becomes a system
    // command, and that in turn becomes WM_CLOSE.
    EXPECT_EQ(recorder.Messages(top, {WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_SYSCOMMAND, WM_CLOSE}),
              (std::vector<UINT>{WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_SYSCOMMAND, WM_CLOSE}));
    EXPECT_FALSE(IsWindow(top)) << "the default procedure destroys on WM_CLOSE";

    // The first window is gone by now, so the window manager's request needs another one.
    HWND other = recorder.Create(kDialogStyle, nullptr, RECT{400, 100, 500, 200});
    recorder.Clear();
    EnableWindow(other, FALSE);
    plat::testing::RequestClose(other);
    plat::testing::PumpMessages();
    EXPECT_EQ(recorder.Count(other, WM_SYSCOMMAND), 0) << "a disabled window ignores the close";
    EnableWindow(other, TRUE);
    plat::testing::RequestClose(other);
    plat::testing::PumpMessages();
    // The log is not cleared between the two requests, so a count of one also shows that the
    // request made while disabled was dropped and not kept for later.
    EXPECT_EQ(recorder.Count(other, WM_CLOSE), 1);
    EXPECT_FALSE(IsWindow(other));
}

// What the window system does to a top-level window reaches it as the platform's messages:
// a press on the caption asks for a move, the manager's move becomes the window's place
// (hit testing follows it), and a window taken away from outside closes even when disabled.
TEST_F(InputTest, TheWindowSystemsMovesAndLossesReachTheWindow)
{
    RECT r;
    GetWindowRect(top, &r);
    const POINT caption{r.left + 40, r.top + 10};
    plat::testing::Click(caption);
    plat::testing::PumpMessages();
    const auto log = recorder.Log();
    const auto move = std::find_if(log.begin(), log.end(), [&](const usertest::Seen& seen) {
        return seen.window == top && seen.message == WM_SYSCOMMAND;
    });
    ASSERT_NE(move, log.end()) << "the caption press asks for a move";
    EXPECT_EQ(move->wParam, static_cast<WPARAM>(SC_MOVE | HTCAPTION));
    EXPECT_EQ(move->lParam, MAKELPARAM(caption.x, caption.y)) << "from where it was pressed";
    EXPECT_TRUE(IsWindow(top));

    recorder.Clear();
    plat::testing::MoveAsTheWindowManager(top, POINT{400, 300});
    plat::testing::PumpMessages();
    RECT moved;
    GetWindowRect(top, &moved);
    EXPECT_EQ(moved.left, 400);
    EXPECT_EQ(moved.top, 300);
    EXPECT_EQ(moved.right - moved.left, r.right - r.left);
    EXPECT_EQ(recorder.Count(top, WM_MOVE), 1);
    POINT client{0, 0};
    ClientToScreen(top, &client);
    EXPECT_EQ(client.x, 403);
    EXPECT_EQ(client.y, 323);
    recorder.Clear();
    plat::testing::Click(ClientPoint(top, 5, 5));
    plat::testing::Click(POINT{r.left + 5, r.bottom - 5});  // where it was: the desktop now
    plat::testing::PumpMessages();
    EXPECT_EQ(recorder.Count(top, WM_LBUTTONDOWN), 1) << "a click lands where the window now is";

    // Another program takes the keyboard: the active caption shows it, until it comes back.
    recorder.Clear();
    plat::testing::MoveDesktopFocus(nullptr);
    plat::testing::PumpMessages();
    plat::testing::MoveDesktopFocus(top);
    plat::testing::PumpMessages();
    std::vector<WPARAM> activations;
    for (const usertest::Seen& seen : recorder.Log())
        if (seen.window == top && seen.message == WM_NCACTIVATE) activations.push_back(seen.wParam);
    EXPECT_EQ(activations, (std::vector<WPARAM>{FALSE, TRUE}));

    EnableWindow(top, FALSE);
    plat::testing::DestroyFromOutside(top);
    plat::testing::PumpMessages();
    EXPECT_FALSE(IsWindow(top)) << "a window taken away closes, disabled or not";
}

TEST_F(InputTest, APressOnTheCloseBoxReleasedElsewhereDoesNothing)
{
    RECT r;
    GetWindowRect(top, &r);
    // 13 pixels in from the right and top edges, inside the close box.
    const POINT box{r.right - 3 - 2 - 8, r.top + 3 + 10};
    plat::testing::MoveMouse(box);
    plat::testing::MouseButton(box, true);
    const POINT caption{r.left + 20, r.top + 10};
    // The release happens over the caption, still in the same window, so it is the place within
    // the window that decides.
    plat::testing::MoveMouse(caption);
    plat::testing::MouseButton(caption, false);
    plat::testing::PumpMessages();
    EXPECT_EQ(recorder.Count(top, WM_CLOSE), 0);
    EXPECT_TRUE(IsWindow(top));
}

// A second press of the same button, soon enough and near enough, is a double-click for a
// class that asks for them, and a press like any other for one that does not.
TEST_F(InputTest, DoubleClicksForClassesThatAskForThem)
{
    HWND asks = recorder.Create(kDialogStyle, nullptr, RECT{400, 100, 600, 250}, 0, 0, Recorder::kDoubleClickClass);
    ASSERT_NE(asks, nullptr);
    const DWORD late = GetDoubleClickTime() + 100;
    struct Case {
        const char* what;
        HWND window;
        POINT second;  // client coordinates of the second press; the first is at (50, 50)
        bool right;
        DWORD pause;  // between the two presses, ms
        UINT secondMessage;
    } const cases[] = {
        {"at the same point", asks, {50, 50}, false, 0, WM_LBUTTONDBLCLK},
        {"within the rectangle", asks, {52, 48}, false, 0, WM_LBUTTONDBLCLK},
        {"with the right button", asks, {50, 50}, true, 0, WM_RBUTTONDBLCLK},
        {"outside the rectangle", asks, {53, 50}, false, 0, WM_LBUTTONDOWN},
        {"too late", asks, {50, 50}, false, late, WM_LBUTTONDOWN},
        {"on a class without CS_DBLCLKS", top, {50, 50}, false, 0, WM_LBUTTONDOWN},
    };
    ASSERT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 4);
    ASSERT_EQ(GetSystemMetrics(SM_CYDOUBLECLK), 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UINT down = c.right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
        const UINT up = c.right ? WM_RBUTTONUP : WM_LBUTTONUP;
        const UINT twin = c.right ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
        // Far from the last case's presses, so that they make no pair with these.
        const POINT first = ClientPoint(c.window, 50, 50);
        const POINT second = ClientPoint(c.window, c.second.x, c.second.y);
        plat::testing::MoveMouse(ClientPoint(c.window, 5, 5));
        plat::testing::MouseButton(ClientPoint(c.window, 5, 5), true);
        plat::testing::MouseButton(ClientPoint(c.window, 5, 5), false);
        plat::testing::PumpMessages();
        recorder.Clear();
        const POINT presses[] = {first, second, first};
        for (int i = 0; i < 3; ++i) {
            plat::testing::MoveMouse(presses[i]);
            plat::testing::MouseButton(presses[i], true, c.right);
            plat::testing::MouseButton(presses[i], false, c.right);
            plat::testing::PumpMessages();
            if (i == 0 && c.pause) Sleep(c.pause);
        }
        auto seen = recorder.Messages(c.window, {down, up, twin});
        ASSERT_EQ(seen.size(), 6u);
        EXPECT_EQ(seen[0], down);
        EXPECT_EQ(seen[2], c.secondMessage) << "the second press";
        if (c.secondMessage == twin) {
            EXPECT_EQ(seen[4], down) << "the press after a double-click starts anew";
        }
    }
}

// Alt+F4 goes to the focus as a system key, and the default procedure closes the top-level
// window with it, as the system menu's Close would.
TEST_F(InputTest, AltF4ClosesTheTopLevelWindow)
{
    HWND child = recorder.Create(WS_CHILD | WS_VISIBLE, top, RECT{0, 0, 20, 20}, 7);
    SetFocus(child);
    plat::testing::PumpMessages();
    recorder.Clear();
    plat::testing::PressKey(VK_F4);  // F4 alone does nothing
    plat::testing::KeyDown(VK_MENU);
    plat::testing::PressKey(VK_F4);
    plat::testing::KeyUp(VK_MENU);
    plat::testing::PumpMessages();
    EXPECT_EQ(recorder.Sequence({WM_KEYDOWN, WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE}),
              (std::vector<std::pair<HWND, UINT>>{{child, WM_KEYDOWN},
                                                  {child, WM_SYSKEYDOWN},
                                                  {child, WM_SYSKEYDOWN},
                                                  {top, WM_SYSCOMMAND},
                                                  {top, WM_CLOSE}}));
    for (const auto& seen : recorder.Log())
        if (seen.message == WM_SYSKEYDOWN) {
            EXPECT_NE(seen.lParam & (LPARAM{1} << 29), 0) << "Alt is down";
        } else if (seen.message == WM_SYSCOMMAND) {
            EXPECT_EQ(seen.wParam, WPARAM{SC_CLOSE});
        }
    EXPECT_FALSE(IsWindow(top));
}

// A push button held down keeps the mouse: pressed only while the pointer is over it, and
// clicked only when the button comes up there.
TEST_F(InputTest, APushButtonKeepsTheMouseWhileHeld)
{
    HWND button = CreateWindowExA(0, "button", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 20, 60, 24, top,
                                  reinterpret_cast<HMENU>(5), nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    const POINT on = ClientPoint(button, 30, 12);
    const POINT off = ClientPoint(top, 150, 100);
    const auto pushed = [&] { return (SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; };
    const auto clicks = [&] {
        int n = 0;
        for (const auto& seen : recorder.Log())
            n += seen.window == top && seen.message == WM_COMMAND && LOWORD(seen.wParam) == 5;
        return n;
    };

    plat::testing::MoveMouse(on);
    plat::testing::MouseButton(on, true);
    plat::testing::PumpMessages();
    EXPECT_TRUE(pushed());
    EXPECT_EQ(GetCapture(), button);
    recorder.Clear();
    plat::testing::MoveMouse(off);
    plat::testing::PumpMessages();
    EXPECT_FALSE(pushed()) << "drawn up while the pointer is off it";
    EXPECT_EQ(recorder.Count(top, WM_MOUSEMOVE), 0) << "the button has the moves";
    plat::testing::MoveMouse(on);
    plat::testing::PumpMessages();
    EXPECT_TRUE(pushed()) << "and pressed again over it";
    plat::testing::MoveMouse(off);
    plat::testing::MouseButton(off, false);
    plat::testing::PumpMessages();
    EXPECT_FALSE(pushed());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(clicks(), 0) << "released off the button: no click";

    plat::testing::MoveMouse(on);
    plat::testing::MouseButton(on, true);
    plat::testing::MoveMouse(off);
    plat::testing::MoveMouse(on);
    plat::testing::MouseButton(on, false);
    plat::testing::PumpMessages();
    EXPECT_EQ(clicks(), 1) << "released over it: one click";
    EXPECT_EQ(GetCapture(), nullptr);
}


TEST_F(InputTest, SetCursorPosPutsThePointerOnTheScreenAndNoFurther)
{
    struct Case {
        POINT asked, got;
    } cases[] = {{{40, 50}, {40, 50}}, {{-5, 3000}, {0, 1079}}, {{5000, -1}, {1919, 0}}};
    for (const Case& c : cases) {
        EXPECT_TRUE(SetCursorPos(c.asked.x, c.asked.y));
        POINT at{};
        ASSERT_TRUE(GetCursorPos(&at));
        EXPECT_EQ(at.x, c.got.x);
        EXPECT_EQ(at.y, c.got.y);
    }
}

}  // namespace
