// Single pixels through a window DC's origin and clip, on the stand-in's pixel buffers, Linux
// only (FillTest.cpp has what both sides share).
#include "tests/platform/gdi/GdiFixture.h"

#include <climits>
#include <mutex>

namespace {

using FillInsides = GdiTest;

TEST_F(FillInsides, NoRectangleFillsNothing)
{
    // The platform reads the rectangle unchecked; the stand-in refuses a null one.
    MemorySurface surface(windowDc, 2, 2);
    ASSERT_TRUE(surface.Ok());
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    EXPECT_EQ(FillRect(surface.dc, nullptr, red), 0);
    EXPECT_EQ(GetPixel(surface.dc, 0, 0), RGB(0, 0, 0));
    DeleteObject(red);
}

TEST_F(FillInsides, PixelsOutsideTheBitmapOrClipAreInvalid)
{
    HDC clipped = plat::gdi::CreateWindowDc(window, POINT{-2, 3}, RECT{0, 3, 10, 8});
    ASSERT_NE(clipped, nullptr);
    EXPECT_EQ(SetPixel(clipped, 2, 0, RGB(7, 7, 7)), RGB(7, 7, 7));
    EXPECT_EQ(GetPixel(windowDc, 0, 3), RGB(7, 7, 7)) << "the origin is applied";
    const POINT outside[] = {{1, 0}, {12, 0}, {2, -1}, {2, 5}, {INT_MAX, 0}, {INT_MIN, INT_MIN}};
    for (POINT p : outside) {
        EXPECT_EQ(SetPixel(clipped, p.x, p.y, RGB(9, 9, 9)), CLR_INVALID) << p.x << ", " << p.y;
        EXPECT_EQ(GetPixel(clipped, p.x, p.y), CLR_INVALID) << p.x << ", " << p.y;
    }
    EXPECT_EQ(GetPixel(windowDc, kWindowWidth, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(windowDc, kWindowWidth - 1, kWindowHeight - 1), RGB(0, 0, 0));

    // A window that shrank under its DC: the pixels gone are out of reach at once.
    {
        std::lock_guard lock(window->Mutex());
        window->Resize(5, 5);
    }
    EXPECT_EQ(GetPixel(clipped, 2, 0), RGB(7, 7, 7));
    EXPECT_EQ(GetPixel(clipped, 7, 0), CLR_INVALID);
    RECT all{0, 0, 100, 100};
    EXPECT_NE(FillRect(clipped, &all, GetSysColorBrush(COLOR_WINDOW)), 0);
    EXPECT_TRUE(plat::gdi::DeleteWindowDc(clipped));
}

TEST(PixelBuffer, ResizeKeepsTheOverlapAndFillsTheRest)
{
    plat::gdi::PixelBuffer buffer(3, 2, 0x111111);
    std::lock_guard lock(buffer.Mutex());
    buffer.Row(1)[2] = 0xABCDEF;
    buffer.Resize(4, 3, 0x222222);
    EXPECT_EQ(buffer.Width(), 4);
    EXPECT_EQ(buffer.Height(), 3);
    EXPECT_EQ(buffer.Row(1)[2], 0xABCDEFu);
    EXPECT_EQ(buffer.Row(0)[0], 0x111111u);
    EXPECT_EQ(buffer.Row(0)[3], 0x222222u);
    EXPECT_EQ(buffer.Row(2)[0], 0x222222u);
    buffer.Resize(2, 2);
    EXPECT_EQ(buffer.Pixels().size(), 4u);
    buffer.Resize(0, 7);
    EXPECT_TRUE(buffer.Pixels().empty());
    buffer.Resize(1, 1, 0x333333);
    EXPECT_EQ(buffer.Row(0)[0], 0x333333u);
    EXPECT_EQ(plat::gdi::ColorRefFromPixel(plat::gdi::PixelFromColorRef(RGB(1, 2, 3))), RGB(1, 2, 3));
    EXPECT_EQ(plat::gdi::PixelFromColorRef(RGB(1, 2, 3)), 0x010203u);
}

}  // namespace
