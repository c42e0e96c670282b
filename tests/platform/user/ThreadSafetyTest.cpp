// A worker invalidating a window while its owner thread paints it, as an animation thread
// does: run under ThreadSanitizer, this must stay clean.
#include "platform/testing/InvalidationObserver.h"
#include "platform/win32/win32.h"
#include "platform/testing/WindowCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

std::atomic<int> painted{0};

// BeginPaint validates the update region, so an invalidation that arrives during the fill causes a
// further WM_PAINT instead of being lost.
LRESULT CALLBACK Painter(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m != WM_PAINT) return DefWindowProcA(w, m, wp, lp);
    PAINTSTRUCT ps;
    if (HDC dc = BeginPaint(w, &ps)) {
        const int n = painted.fetch_add(1);
        // The red value follows the paint count and wraps after 255, so paint 256 is black again
        // like paint 0.
        HBRUSH brush = CreateSolidBrush(RGB(n & 0xFF, 0, 0));
        FillRect(dc, &ps.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(w, &ps);
    }
    return 0;
}

TEST(ThreadSafety, InvalidationFromAWorkerWhileTheOwnerPaints)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Painter;
    wc.lpszClassName = "UserTest.Painter";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, "UserTest.Painter", "", WS_POPUP | WS_VISIBLE, 1000, 600, 64, 48, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    constexpr int kFrames = 200;
    const DWORD owner = GetCurrentThreadId();

    // The observer is made after the window and before the worker starts, so record 0 is expected
    // to be the worker's first invalidation.
    plat::testing::InvalidationObserver frames(w);
    std::thread worker([&] {
        for (int i = 0; i < kFrames; ++i) {
            const RECT part{i % 64, 0, i % 64 + 1, 48};
            // Even steps invalidate the whole window and odd steps one column of its 64: step 1
            // gives column 1, and step 65 gives column 1 again.
            InvalidateRect(w, (i % 2) ? &part : nullptr, FALSE);
            if (i % 50 == 0) plat::testing::CaptureScreen();
        }
        // Posted after the last invalidation to the thread rather than to a window, so it arrives
        // with a null hwnd, which is how the loop below tells it apart.
        PostThreadMessageA(owner, WM_USER, 0, 0);
    });
    MSG msg;
    bool done = false;
    // The owner keeps dispatching while the worker runs, so paints and invalidations overlap.
    while (!done && GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_USER && !msg.hwnd) done = true;
        DispatchMessageA(&msg);
    }
    worker.join();
    // What the last invalidations left is painted now.
    UpdateWindow(w);

    ASSERT_TRUE(frames.WaitForCount(kFrames));
    EXPECT_EQ(frames.Count(), static_cast<std::size_t>(kFrames));
    const auto records = frames.Records();
    EXPECT_TRUE(records[0].whole);
    EXPECT_FALSE(records[1].whole);
    EXPECT_EQ(records[1].rect.left, 1);
    EXPECT_NE(records[0].threadId, owner);
    // Pending invalidations merge into one WM_PAINT, so 200 of them guarantee no particular number
    // of paints beyond the first.
    EXPECT_GE(painted.load(), 1);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
    DestroyWindow(w);
    // The class can only be removed once its last window is destroyed.
    UnregisterClassA("UserTest.Painter", nullptr);
}

TEST(ThreadSafety, DrawingThroughAWindowDcWhileTheOwnerResizesIt)
{
    HWND w = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE | SS_BLACKRECT, 1200, 700, 40, 30, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        while (!stop) {
            if (HDC dc = GetDC(w)) {
                // Larger than the window ever gets, 69 by 39 at most, so each fill depends on
                // clipping to the size of the moment.
                RECT all{0, 0, 200, 200};
                FillRect(dc, &all, white);
                ReleaseDC(w, dc);
            }
        }
    });
    // Width and height cycle with different periods, 50 and 30. The last step, 199, leaves 20 + 49
    // = 69 by 10 + 19 = 29.
    for (int i = 0; i < 200; ++i) SetWindowPos(w, nullptr, 0, 0, 20 + i % 50, 10 + i % 30, SWP_NOMOVE | SWP_NOZORDER);
    stop = true;
    // The worker uses the window until it sees the flag, so it must be joined before the pixels
    // are compared and the window is destroyed.
    worker.join();
    RECT client;
    GetClientRect(w, &client);
    auto pixels = plat::testing::WindowPixels(w);
    EXPECT_EQ(pixels->width, client.right);
    EXPECT_EQ(pixels->height, client.bottom);
    DestroyWindow(w);
}

}  // namespace
