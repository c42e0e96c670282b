// Input from the display, as the program sees it: which window gets it, in which messages,
// and what a disabled window, a transparent child, the focus and the close box change.
#include "platform/testing/MessagePump.h"
#include "platform/testing/SyntheticInput.h"
#include "tests/platform/user/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using usertest::Recorder;

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        top = recorder.Create(kDialogStyle, nullptr, RECT{100, 100, 300, 250});
        ASSERT_NE(top, nullptr);
        SetActiveWindow(top);
        plat::testing::PumpMessages();
        recorder.Clear();
    }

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

    const std::vector<UINT> want = {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE,  WM_NCHITTEST, WM_SETCURSOR,
                                    WM_LBUTTONDOWN, WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONUP};
    EXPECT_EQ(recorder.Messages(top, {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}), want);
    for (const auto& seen : recorder.Log()) {
        if (seen.message == WM_SETCURSOR) {
            EXPECT_EQ(reinterpret_cast<HWND>(seen.wParam), top);
            EXPECT_EQ(static_cast<SHORT>(LOWORD(seen.lParam)), HTCLIENT);
        }
        if (seen.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(seen.lParam, MAKELPARAM(10, 20)) << "client coordinates";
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

TEST_F(InputTest, ADisabledWindowGetsOnlyTheCursorQuestion)
{
    EnableWindow(top, FALSE);
    recorder.Clear();
    plat::testing::Click(ClientPoint(top, 10, 10));
    plat::testing::PumpMessages();
    EXPECT_EQ(recorder.Count(top, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(recorder.Count(top, WM_MOUSEMOVE), 0);
    EXPECT_EQ(recorder.Count(top, WM_NCHITTEST), 0);
    ASSERT_EQ(recorder.Count(top, WM_SETCURSOR), 3);
    for (const auto& seen : recorder.Log())
        if (seen.message == WM_SETCURSOR) {
            EXPECT_EQ(static_cast<SHORT>(LOWORD(seen.lParam)), HTERROR);
        }
    EnableWindow(top, TRUE);
}

TEST_F(InputTest, KeysGoToTheFocus)
{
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
            EXPECT_NE(seen.lParam & (LPARAM{1} << 31), 0) << "a release";
        }
    }
}

TEST_F(InputTest, KeyStateFollowsTheInputRead)
{
    plat::testing::KeyDown(VK_SHIFT);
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
    EXPECT_EQ(recorder.Messages(top, {WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_SYSCOMMAND, WM_CLOSE}),
              (std::vector<UINT>{WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_SYSCOMMAND, WM_CLOSE}));
    EXPECT_FALSE(IsWindow(top)) << "the default procedure destroys on WM_CLOSE";

    HWND other = recorder.Create(kDialogStyle, nullptr, RECT{400, 100, 500, 200});
    recorder.Clear();
    EnableWindow(other, FALSE);
    plat::testing::RequestClose(other);
    plat::testing::PumpMessages();
    EXPECT_EQ(recorder.Count(other, WM_SYSCOMMAND), 0) << "a disabled window ignores the close";
    EnableWindow(other, TRUE);
    plat::testing::RequestClose(other);
    plat::testing::PumpMessages();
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
    const POINT box{r.right - 3 - 2 - 8, r.top + 3 + 10};
    plat::testing::MoveMouse(box);
    plat::testing::MouseButton(box, true);
    const POINT caption{r.left + 20, r.top + 10};
    plat::testing::MoveMouse(caption);
    plat::testing::MouseButton(caption, false);
    plat::testing::PumpMessages();
    EXPECT_EQ(recorder.Count(top, WM_CLOSE), 0);
    EXPECT_TRUE(IsWindow(top));
}

}  // namespace
