// What the stand-in draws a window on follows the window's size, Linux only (GeometryTest.cpp
// has the placement both sides share).
#include "tests/platform/user/TestWindow.h"
#include "platform/testing/WindowCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(GeometryInsides, AResizedChildsPixelsTakeItsSize)
{
    usertest::Recorder rec;
    HWND parent = rec.Create(WS_POPUP | WS_VISIBLE, nullptr, RECT{100, 50, 400, 300});
    HWND child = rec.Create(WS_CHILD | WS_VISIBLE, parent, RECT{10, 20, 40, 40});
    ASSERT_TRUE(SetWindowPos(child, nullptr, 30, 35, 218, 80, SWP_NOZORDER | SWP_NOACTIVATE));
    auto pixels = plat::testing::WindowPixels(child);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 218);
    EXPECT_EQ(pixels->height, 80);
}

}  // namespace
