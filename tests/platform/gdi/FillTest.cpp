// FillRect and the system colours (both sides; FillInsidesTest.cpp has single pixels through a
// window DC's origin and clip).
#include "tests/platform/gdi/GdiApiFixture.h"

#include <climits>

namespace {

using FillTest = GdiApiTest;

TEST_F(FillTest, FillRectWithABrushCoversTheRectangleOnly)
{
    MemorySurface surface(screen, 6, 5);
    ASSERT_TRUE(surface.Ok());
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT area{1, 2, 4, 3};
    ASSERT_NE(FillRect(surface.dc, &area, red), 0);
    ApiPixels pixels(surface.dc, 6, 5);
    EXPECT_EQ(pixels.CountOther(RGB(0, 0, 0)), 3) << "right and bottom edges are not filled";
    for (int x = 1; x < 4; ++x) EXPECT_EQ(pixels.At(x, 2), RGB(255, 0, 0));

    // Rectangles reaching past the bitmap, empty or inverted ones: clipped, never out of bounds.
    const RECT odd[] = {{-5, -5, 2, 1}, {5, 4, 100, 100}, {3, 3, 3, 9}, {4, 4, 1, 1}, {INT_MIN, INT_MIN, INT_MAX, 0}};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    for (const RECT& r : odd) EXPECT_NE(FillRect(surface.dc, &r, blue), 0);
    pixels = ApiPixels(surface.dc, 6, 5);
    EXPECT_EQ(pixels.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(pixels.At(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(pixels.At(5, 4), RGB(0, 0, 255));
    EXPECT_EQ(pixels.At(3, 3), RGB(0, 0, 0));
    EXPECT_EQ(pixels.At(2, 2), RGB(255, 0, 0));

    RECT all{0, 0, 6, 5};
    EXPECT_NE(FillRect(surface.dc, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
    EXPECT_EQ(GetPixel(surface.dc, 2, 2), RGB(255, 0, 0)) << "the hollow brush draws nothing";
    DeleteObject(blue);
    DeleteObject(red);
}

TEST_F(FillTest, FillRectFailsWithoutABrushOrADc)
{
    MemorySurface surface(screen, 2, 2);
    ASSERT_TRUE(surface.Ok());
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 2, 2};
    EXPECT_EQ(FillRect(surface.dc, &all, nullptr), 0);
    EXPECT_EQ(FillRect(nullptr, &all, red), 0);
    DeleteObject(red);
    EXPECT_EQ(FillRect(surface.dc, &all, red), 0) << "a deleted brush";
    for (INT_PTR bad : {INT_PTR{0} + 25 + 1, INT_PTR{COLOR_MENUBAR + 2}})
        EXPECT_EQ(FillRect(surface.dc, &all, reinterpret_cast<HBRUSH>(bad)), 0) << bad;
    EXPECT_EQ(GetPixel(surface.dc, 1, 1), RGB(0, 0, 0));
}

TEST_F(FillTest, SystemColourFormStandsForTheSystemBrush)
{
    // The surface of the picture window: its whole area in the menu colour.
    MemorySurface surface(screen, 218, 80);
    ASSERT_TRUE(surface.Ok());
    RECT all{0, 0, 218, 80};
    ASSERT_NE(FillRect(surface.dc, &all, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1))), 0);
    EXPECT_TRUE(ApiPixels(surface.dc, 218, 80).AllEqual(GetSysColor(COLOR_MENU)));

    ASSERT_NE(FillRect(surface.dc, &all, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_HIGHLIGHT + 1))), 0);
    EXPECT_EQ(GetPixel(surface.dc, 217, 79), RGB(0, 120, 215));
}

TEST_F(FillTest, SystemColoursAreTheDefaultTheme)
{
    struct Case {
        int index;
        COLORREF color;
    };
    const Case cases[] = {
        {COLOR_BTNFACE, RGB(240, 240, 240)},  {COLOR_MENU, RGB(240, 240, 240)},
        {COLOR_WINDOW, RGB(255, 255, 255)},   {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_HIGHLIGHT, RGB(0, 120, 215)},  {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
        {COLOR_GRAYTEXT, RGB(109, 109, 109)}, {COLOR_INFOBK, RGB(255, 255, 225)},
        {COLOR_HOTLIGHT, RGB(0, 102, 204)},   {COLOR_MENUHILIGHT, RGB(51, 153, 255)},
        {COLOR_MENUBAR, RGB(240, 240, 240)},  {COLOR_SCROLLBAR, RGB(200, 200, 200)},
        {-1, 0},                              {25, 0},
        {COLOR_MENUBAR + 1, 0},
    };
    MemorySurface surface(screen, 1, 1);
    ASSERT_TRUE(surface.Ok());
    for (const Case& c : cases) {
        EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
        HBRUSH brush = GetSysColorBrush(c.index);
        EXPECT_EQ(brush != nullptr, c.index >= 0 && c.index <= COLOR_MENUBAR && c.index != 25) << c.index;
        if (!brush) continue;
        RECT one{0, 0, 1, 1};
        ASSERT_NE(FillRect(surface.dc, &one, brush), 0);
        EXPECT_EQ(GetPixel(surface.dc, 0, 0), c.color) << c.index;
    }
}

}  // namespace
