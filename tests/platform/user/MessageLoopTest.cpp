// Queues: the order in which messages come out, WM_PAINT's place in it, quitting, and
// messages between threads (both sides; MessageLoopInsidesTest.cpp has a failing BeginPaint).
#include "tests/platform/user/TestWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using usertest::Drain;
using usertest::Recorder;

class MessageLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = rec.Create(WS_POPUP | WS_VISIBLE);
        ASSERT_NE(window, nullptr);
        Drain();
        MSG msg;
        ASSERT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "the queue starts empty";
        rec.Clear();
    }

    Recorder rec;
    HWND window = nullptr;
};

TEST_F(MessageLoop, PaintComesOnlyForAnInvalidWindowAndAfterPostedMessages)
{
    MSG msg;
    // The window is invalidated before anything is posted, yet WM_PAINT must come last. The two
    // posted messages keep their own order, although one is for the window and the other for the
    // thread.
    InvalidateRect(window, nullptr, FALSE);
    PostMessageA(window, WM_USER, 1, 2);
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 1, 0, 0);

    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.wParam, 1u);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(msg.hwnd, nullptr);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(msg.hwnd, window);
    DispatchMessageA(&msg);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "the default WM_PAINT validated the window";
}

TEST_F(MessageLoop, PaintRepeatsUntilTheWindowIsValidated)
{
    // Returning a value counts as handling the message, so the default procedure, which would
    // validate the window, does not run.
    rec.SetAnswer([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_PAINT) return 0;  // paints nothing, validates nothing
        return std::nullopt;
    });
    InvalidateRect(window, nullptr, FALSE);
    MSG msg;
    // PM_REMOVE does not use up a WM_PAINT: it comes from the window's update region and returns
    // as long as that region remains.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
        DispatchMessageA(&msg);
    }
    ValidateRect(window, nullptr);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageLoop, QuitEndsGetMessageAfterPostedMessagesAndBadFiltersFail)
{
    PostMessageA(window, WM_USER, 0, 0);
    PostQuitMessage(7);
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);

    HWND gone = rec.Create(WS_POPUP);
    DestroyWindow(gone);
    EXPECT_EQ(GetMessageA(&msg, gone, 0, 0), -1);
    EXPECT_FALSE(PostThreadMessageA(0xFFFFFFF0u, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

TEST_F(MessageLoop, FiltersSelectWindowAndRange)
{
    HWND child = rec.Create(WS_CHILD | WS_VISIBLE, window);
    HWND other = rec.Create(WS_POPUP);
    Drain();
    PostMessageA(other, WM_USER, 0, 0);
    PostMessageA(child, WM_USER + 5, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) << "a window's filter takes its children's";
    EXPECT_EQ(msg.hwnd, child);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER + 1, WM_USER + 9, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE)) << "PM_NOREMOVE leaves it";
    EXPECT_EQ(msg.hwnd, other);
}

TEST_F(MessageLoop, InvalidateRectFromAnotherThreadWakesGetMessage)
{
    // The worker's SendMessageA returns only once this thread has run it inside
    // GetMessageA, and this thread holds USER until it waits again: the invalidation that
    // follows always finds it blocked.
    std::thread worker([&] {
        SendMessageA(window, WM_USER, 0, 0);
        InvalidateRect(window, nullptr, FALSE);
    });
    MSG msg;
    // The sent WM_USER runs inside this call without ending it; the call returns only for the
    // WM_PAINT that the invalidation causes.
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(msg.hwnd, window);
    worker.join();
    EXPECT_EQ(rec.Count(window, WM_USER), 1);
}

TEST_F(MessageLoop, SendMessageRunsOnTheOwnerThreadAndReturnsItsResult)
{
    const DWORD self = GetCurrentThreadId();
    HWND workerWindow = nullptr;
    // The worker writes workerWindow before it sets ready, and result before finished. This thread
    // reads each value only after seeing its flag, so the plain variables need no lock.
    std::atomic<bool> ready{false}, finished{false};
    // Runs on whichever thread owns the window. The worker sends 4, its own window answers the
    // nested message with 4 * 10, and this thread adds 1, which gives 41.
    rec.SetAnswer([&](HWND w, UINT m, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER && w == window) {
            // Sends back to the waiting worker, which runs it while it waits for us.
            return SendMessageA(workerWindow, WM_USER + 1, wParam, 0) + 1;
        }
        if (m == WM_USER + 1) return static_cast<LRESULT>(wParam * 10);
        return std::nullopt;
    });

    LRESULT result = 0;
    std::thread worker([&] {
        workerWindow = rec.Create(WS_POPUP);
        ready = true;
        result = SendMessageA(window, WM_USER, 4, 0);
        finished = true;
        // Wakes the main thread, which may be blocked in GetMessageA and would otherwise not look
        // at finished again. The flag has to be set first, or the loop could wake, see it false
        // and block for good.
        PostThreadMessageA(self, WM_NULL, 0, 0);
        DestroyWindow(workerWindow);
    });
    while (!ready) std::this_thread::yield();
    MSG msg;
    while (!finished && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    worker.join();

    EXPECT_EQ(result, 41);
    // Shows where each part ran: the outer message on this thread, the one sent back on the
    // worker.
    const auto log = rec.Log();
    for (const auto& seen : log) {
        if (seen.message == WM_USER) {
            EXPECT_EQ(seen.threadId, self);
        } else if (seen.message == WM_USER + 1) {
            EXPECT_NE(seen.threadId, self);
        }
    }
}

TEST(RegisteredMessages, SameNameSameIdWhateverTheCase)
{
    const UINT a = RegisterWindowMessageA("UserTest.Message");
    // Registered messages have numbers from 0xC000 up, clear of the WM_USER range that the other
    // tests use.
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageA("usertest.MESSAGE"), a);
    EXPECT_NE(RegisterWindowMessageA("UserTest.Other"), a);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
}

}  // namespace
