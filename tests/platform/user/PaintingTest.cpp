// Update regions, BeginPaint, erasing and UpdateWindow (both sides; PaintingInsidesTest.cpp
// has what reaches the window's pixels and the screen).
#include "tests/platform/user/TestWindow.h"

#include <gtest/gtest.h>

namespace {

using usertest::Drain;
using usertest::Recorder;

// Compares edge by edge, as RECT has no equality operator.
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class Painting : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = rec.Create(WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 60, 40});
        ASSERT_NE(window, nullptr);
        Drain();
        rec.Clear();
    }

    Recorder rec;
    HWND window = nullptr;
};

TEST_F(Painting, UpdateRectIsTheUnionOfInvalidationsClippedToTheClientArea)
{
    RECT r{1, 1, 1, 1};
    EXPECT_FALSE(GetUpdateRect(window, &r, FALSE));
    EXPECT_TRUE(IsRectEmpty(&r)) << "no update region empties the rectangle";

    // The second rectangle reaches past the 60 x 40 client area and is cut to 50, 30, 60, 40. The
    // smallest rectangle around both is then 10, 5, 60, 40.
    const RECT a{10, 5, 20, 15}, b{50, 30, 90, 70};
    InvalidateRect(window, &a, FALSE);
    InvalidateRect(window, &b, FALSE);
    ASSERT_TRUE(GetUpdateRect(window, &r, FALSE));
    EXPECT_TRUE(Same(r, RECT{10, 5, 60, 40}));

    // Validating that surrounding rectangle covers both parts, so no update region is left.
    ValidateRect(window, &r);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    const RECT outside{100, 100, 120, 120};
    InvalidateRect(window, &outside, FALSE);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "nothing of it lies in the client area";
}

TEST_F(Painting, HiddenWindowsCollectNothingAndArePaintedWholeWhenShown)
{
    ShowWindow(window, SW_HIDE);
    InvalidateRect(window, nullptr, FALSE);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    // Showing the window makes all of it invalid, so what was dropped while it was hidden is not
    // lost.
    ShowWindow(window, SW_SHOW);
    RECT r;
    ASSERT_TRUE(GetUpdateRect(window, &r, FALSE));
    EXPECT_TRUE(Same(r, RECT{0, 0, 60, 40}));
}

TEST_F(Painting, BeginPaintErasesFirstAndReportsWhetherTheEraseWasDone)
{
    struct Case {
        BOOL invalidateErasing;
        std::optional<LRESULT> eraseAnswer;  // none: the default procedure, no class brush
        int erases;
        BOOL fErase;
    };
    for (const Case c : {Case{FALSE, std::nullopt, 0, FALSE}, Case{TRUE, std::nullopt, 1, TRUE},
                         Case{TRUE, LRESULT{1}, 1, FALSE}}) {
        SCOPED_TRACE(testing::Message() << c.invalidateErasing << " " << c.erases);
        PAINTSTRUCT seen{};
        rec.Clear();
        rec.SetAnswer([&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == WM_ERASEBKGND) return c.eraseAnswer;
            if (m != WM_PAINT) return std::nullopt;
            BeginPaint(w, &seen);
            EndPaint(w, &seen);
            return 0;
        });
        const RECT area{5, 6, 15, 16};
        InvalidateRect(window, &area, c.invalidateErasing);
        Drain();
        EXPECT_EQ(rec.Count(window, WM_ERASEBKGND), c.erases);
        EXPECT_EQ(seen.fErase, c.fErase);
        EXPECT_TRUE(Same(seen.rcPaint, area));
        EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    }
}

TEST_F(Painting, GetUpdateRectErasesOnlyWhenAskedAndOnlyOnce)
{
    rec.SetAnswer([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_ERASEBKGND) return 1;
        return std::nullopt;
    });
    InvalidateRect(window, nullptr, TRUE);
    // With FALSE the call only reports the region, and the pending erase stays pending.
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE));
    EXPECT_EQ(rec.Count(window, WM_ERASEBKGND), 0);
    // The first call with TRUE sends WM_ERASEBKGND. The handler answers 1, so the second finds the
    // erase done and sends nothing, although the region is still there.
    EXPECT_TRUE(GetUpdateRect(window, nullptr, TRUE));
    EXPECT_TRUE(GetUpdateRect(window, nullptr, TRUE));
    EXPECT_EQ(rec.Count(window, WM_ERASEBKGND), 1);
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE)) << "erasing does not validate";
}

TEST_F(Painting, UpdateWindowPaintsAtOnceAndOnlyWhenInvalid)
{
    UpdateWindow(window);
    EXPECT_EQ(rec.Count(window, WM_PAINT), 0);
    InvalidateRect(window, nullptr, FALSE);
    // Nothing is pumped between here and the count, so the paint must have been delivered by this
    // call itself.
    UpdateWindow(window);
    EXPECT_EQ(rec.Count(window, WM_PAINT), 1);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
}

}  // namespace
