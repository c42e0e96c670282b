// A window keeps no more pixels than can be seen, however large it is made.
#include "platform/testing/GdiReadback.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

namespace {

// The size of what the window's DC draws into.
SIZE DrawnSize(HWND window)
{
    HDC dc = GetDC(window);
    const auto image = plat::testing::ReadDc(dc);
    ReleaseDC(window, dc);
    return image ? SIZE{image->width, image->height} : SIZE{-1, -1};
}

TEST(PixelExtent, AChildFarLargerThanItsParentKeepsOnlyWhatTheParentShows)
{
    HWND top = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                               nullptr);
    ASSERT_NE(top, nullptr);
    // Four billion pixels asked for, at creation and again by SetWindowPos.
    HWND child = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, 5, 5, 65535, 65535, top, nullptr, nullptr,
                                 nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(DrawnSize(child).cx, 800);
    EXPECT_EQ(DrawnSize(child).cy, 600);
    HWND grandchild = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, child, nullptr, nullptr,
                                      nullptr);
    ASSERT_TRUE(SetWindowPos(grandchild, nullptr, 0, 0, 65535, 65535, SWP_NOMOVE | SWP_NOZORDER));
    EXPECT_EQ(DrawnSize(grandchild).cx, 800) << "bounded by every window above it";

    // The window's own size is what was asked; only its pixels are bounded.
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.right - r.left, 65535);

    // Drawing over the whole client area is clipped to the pixels there are.
    HDC dc = GetDC(child);
    RECT all{0, 0, 65535, 65535};
    EXPECT_TRUE(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    ReleaseDC(child, dc);

    // A parent made small takes its children's pixels down with it, and back up.
    SetWindowPos(top, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(DrawnSize(child).cx, 300);
    EXPECT_EQ(DrawnSize(child).cy, 200);
    EXPECT_EQ(DrawnSize(grandchild).cx, 300);
    SetWindowPos(top, nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(DrawnSize(child).cx, 640);
    EXPECT_EQ(DrawnSize(child).cy, 480);
    EXPECT_EQ(DrawnSize(grandchild).cy, 480);

    // A window that fits keeps its whole client area.
    SetWindowPos(child, nullptr, 0, 0, 218, 80, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(DrawnSize(child).cx, 218);
    EXPECT_EQ(DrawnSize(child).cy, 80);
    DestroyWindow(top);
}

}  // namespace
