// Creation and destruction: the order of their messages, failed creation, stale handles
// and the live count of windows.
#include "tests/platform/LiveObjects.h"
#include "tests/platform/user/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using usertest::Recorder;

using livetest::Kind;
using livetest::LiveObjects;

TEST(WindowLifetime, CreationSendsMessagesInOrderAndShowsLast)
{
    Recorder rec;
    // Starts as true so that the check also fails if WM_CREATE never arrives.
    bool visibleDuringCreate = true;
    rec.SetAnswer([&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CREATE) visibleDuringCreate = IsWindowVisible(w) != FALSE;
        // An empty result hands the message on to the default procedure, so the handler only
        // observes and creation goes ahead.
        return std::nullopt;
    });
    HWND w = rec.Create(WS_POPUP | WS_VISIBLE, nullptr, RECT{10, 20, 110, 100});
    ASSERT_NE(w, nullptr);
    // The filter hides other messages, so this fixes the relative order of these five and that
    // each came once.
    EXPECT_EQ(rec.Messages(w, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    EXPECT_FALSE(visibleDuringCreate) << "WS_VISIBLE takes effect after WM_CREATE";
    EXPECT_TRUE(IsWindowVisible(w));
    DestroyWindow(w);
}

TEST(WindowLifetime, RefusedCreationDestroysTheWindow)
{
    struct Case {
        UINT message;
        LRESULT refusal;
        bool destroyMessages;  // the window had come far enough to get WM_DESTROY
    };
    for (const Case c : {Case{WM_NCCREATE, FALSE, false}, Case{WM_CREATE, -1, true}}) {
        SCOPED_TRACE(c.message);
        Recorder rec;
        const LiveObjects windows(Kind::Window);
        rec.SetAnswer([&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == c.message) return c.refusal;
            return std::nullopt;
        });
        EXPECT_EQ(rec.Create(WS_POPUP | WS_VISIBLE), nullptr);
        EXPECT_TRUE(windows.Holds(0));
        const auto seen = rec.Messages(nullptr, {WM_DESTROY, WM_NCDESTROY});
        EXPECT_EQ(seen.back(), static_cast<UINT>(WM_NCDESTROY));
        EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_DESTROY), c.destroyMessages ? 1 : 0);
    }
}

TEST(WindowLifetime, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst)
{
    Recorder rec;
    const LiveObjects windows(Kind::Window);
    HWND parent = rec.Create(WS_POPUP | WS_VISIBLE);
    HWND a = rec.Create(WS_CHILD | WS_VISIBLE, parent);
    HWND a1 = rec.Create(WS_CHILD, a);
    HWND b = rec.Create(WS_CHILD | WS_VISIBLE, parent);
    ASSERT_TRUE(parent && a && a1 && b);
    EXPECT_TRUE(windows.Holds(4));
    rec.Clear();

    ASSERT_TRUE(DestroyWindow(parent));
    using Step = std::pair<HWND, UINT>;
    EXPECT_EQ(rec.Sequence({WM_DESTROY, WM_NCDESTROY}),
              (std::vector<Step>{{parent, WM_DESTROY}, {a, WM_DESTROY}, {a1, WM_DESTROY}, {b, WM_DESTROY},
                                 {a1, WM_NCDESTROY}, {a, WM_NCDESTROY}, {b, WM_NCDESTROY}, {parent, WM_NCDESTROY}}));
    for (HWND w : {parent, a, a1, b}) EXPECT_FALSE(IsWindow(w));
    EXPECT_TRUE(windows.Holds(0));
}

TEST(WindowLifetime, OwnedWindowsGoBeforeTheirOwner)
{
    Recorder rec;
    HWND owner = rec.Create(WS_POPUP | WS_VISIBLE);
    // A popup created with a parent argument is owned by that window and is not its child, so it
    // goes through destruction separately.
    HWND owned = rec.Create(WS_POPUP | WS_VISIBLE, owner);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(GetParent(owned), owner) << "a pop-up's parent is its owner";
    rec.Clear();
    DestroyWindow(owner);
    using Step = std::pair<HWND, UINT>;
    // The owned window finishes both messages before the owner gets its first, unlike children,
    // whose messages are nested between the two of their parent.
    EXPECT_EQ(rec.Sequence({WM_DESTROY, WM_NCDESTROY}),
              (std::vector<Step>{{owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {owner, WM_DESTROY},
                                 {owner, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(owned));
}

TEST(WindowLifetime, DestroyFromInsideItsOwnHandlersIsSafe)
{
    Recorder rec;
    // WM_CLOSE reaches the default procedure, which destroys; the WM_DESTROY handler then
    // asks again, and the window's own final message asks once more.
    rec.SetAnswer([](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_DESTROY || m == WM_NCDESTROY) DestroyWindow(w);
        return std::nullopt;
    });
    const LiveObjects windows(Kind::Window);
    HWND w = rec.Create(WS_POPUP | WS_VISIBLE);
    HWND child = rec.Create(WS_CHILD | WS_VISIBLE, w);
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(rec.Count(w, WM_DESTROY), 1);
    EXPECT_EQ(rec.Count(w, WM_NCDESTROY), 1);
    EXPECT_EQ(rec.Count(child, WM_NCDESTROY), 1);
    EXPECT_TRUE(windows.Holds(0));
}

TEST(WindowLifetime, StaleAndForeignHandlesFailEveryCall)
{
    Recorder rec;
    HWND w = rec.Create(WS_POPUP | WS_VISIBLE);
    HDC dc = GetDC(w);
    ASSERT_NE(dc, nullptr);
    HWND notAWindow = reinterpret_cast<HWND>(dc);
    ASSERT_TRUE(DestroyWindow(w));

    for (HWND bad : {w, notAWindow}) {
        SCOPED_TRACE(bad == w ? "a destroyed window" : "a device context's handle");
        RECT r;
        POINT p{0, 0};
        MSG msg;
        char text[8];
        EXPECT_FALSE(IsWindow(bad));
        SetLastError(0);
        EXPECT_EQ(GetWindowLongPtrA(bad, GWLP_USERDATA), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
        EXPECT_EQ(SetWindowLongPtrA(bad, GWLP_USERDATA, 5), 0);
        EXPECT_FALSE(SetWindowPos(bad, nullptr, 0, 0, 5, 5, SWP_NOZORDER));
        EXPECT_FALSE(GetWindowRect(bad, &r));
        EXPECT_FALSE(GetClientRect(bad, &r));
        EXPECT_FALSE(ClientToScreen(bad, &p));
        EXPECT_FALSE(InvalidateRect(bad, nullptr, FALSE));
        EXPECT_FALSE(GetUpdateRect(bad, &r, FALSE));
        EXPECT_EQ(SendMessageA(bad, WM_USER, 0, 0), 0);
        EXPECT_FALSE(PostMessageA(bad, WM_USER, 0, 0));
        EXPECT_EQ(GetMessageA(&msg, bad, 0, 0), -1);
        EXPECT_EQ(GetWindowTextA(bad, text, sizeof text), 0);
        EXPECT_EQ(GetDC(bad), nullptr);
        EXPECT_FALSE(DestroyWindow(bad));
    }
    ReleaseDC(nullptr, dc);
}

TEST(WindowLifetime, OnlyTheOwnerThreadDestroys)
{
    Recorder rec;
    HWND w = rec.Create(WS_POPUP);
    // Starts as TRUE so that the FALSE checked below must come from the call in the thread.
    BOOL result = TRUE;
    DWORD error = 0;
    std::thread([&] {
        result = DestroyWindow(w);
        // The last error is kept per thread, so it has to be read on the thread that made the
        // call.
        error = GetLastError();
    }).join();
    EXPECT_FALSE(result);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(IsWindow(w));
    DestroyWindow(w);
}

TEST(WindowLifetime, WindowsOfAThreadThatEndsGoWithIt)
{
    Recorder rec;
    const LiveObjects windows(Kind::Window);
    HWND left = nullptr, leftChild = nullptr;
    std::thread([&] {
        left = rec.Create(WS_POPUP | WS_VISIBLE);
        leftChild = rec.Create(WS_CHILD | WS_VISIBLE, left);
    }).join();
    ASSERT_NE(left, nullptr);
    EXPECT_FALSE(IsWindow(left));
    EXPECT_FALSE(IsWindow(leftChild));
    EXPECT_TRUE(windows.Holds(0));
}

}  // namespace
