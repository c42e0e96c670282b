// FillRect, the system colours and single pixels.
#include "tests/platform/gdi/GdiFixture.h"

#include <climits>

namespace {

using FillTest = GdiTest;

// Fills small surfaces and reads the pixels back, so a wrong edge, clip or colour shows up as a
// wrong pixel. The FillRect tests draw into a MemorySurface and read it with ReadDc or GetPixel,
// reading again after further fills. The colour table and the clipping test draw on the fixture's
// window buffer, the latter through a second DC with its own origin and clip. The last test uses
// no fixture and works on a PixelBuffer directly. Brushes and DCs made here must be deleted before
// the test ends, because TearDown compares the live counts.
TEST_F(FillTest, FillRectWithABrushCoversTheRectangleOnly)
{
    MemorySurface surface(windowDc, 6, 5);
    ASSERT_TRUE(surface.Ok());
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Right and bottom are exclusive: x runs over 1, 2 and 3 and y is 2 alone, which gives the 3
    // red pixels counted below.
    RECT area{1, 2, 4, 3};
    ASSERT_NE(FillRect(surface.dc, &area, red), 0);
    auto pixels = plat::testing::ReadDc(surface.dc);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->CountOther(RGB(0, 0, 0)), 3) << "right and bottom edges are not filled";
    for (int x = 1; x < 4; ++x) EXPECT_EQ(pixels->At(x, 2), RGB(255, 0, 0));

    // Rectangles reaching past the bitmap, empty or inverted ones: clipped, never out of bounds.
    const RECT odd[] = {{-5, -5, 2, 1}, {5, 4, 100, 100}, {3, 3, 3, 9}, {4, 4, 1, 1}, {INT_MIN, INT_MIN, INT_MAX, 0}};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // The first rectangle leaves (0,0) and (1,0), the second only (5,4). The last is wider than an
    // int can express and ends above row 0. All of them still count as success.
    for (const RECT& r : odd) EXPECT_NE(FillRect(surface.dc, &r, blue), 0);
    pixels = plat::testing::ReadDc(surface.dc);
    EXPECT_EQ(pixels->At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(pixels->At(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(pixels->At(5, 4), RGB(0, 0, 255));
    // Swapping the sides of the inverted {4, 4, 1, 1} would cover x and y from 1 to 3, turning
    // both this pixel and the red one at (2,2) blue.
    EXPECT_EQ(pixels->At(3, 3), RGB(0, 0, 0));
    EXPECT_EQ(pixels->At(2, 2), RGB(255, 0, 0));

    RECT all{0, 0, 6, 5};
    EXPECT_NE(FillRect(surface.dc, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
    EXPECT_EQ(GetPixel(surface.dc, 2, 2), RGB(255, 0, 0)) << "the hollow brush draws nothing";
    EXPECT_EQ(FillRect(surface.dc, nullptr, red), 0);
    EXPECT_EQ(FillRect(surface.dc, &all, nullptr), 0);
    EXPECT_EQ(FillRect(nullptr, &all, red), 0);
    DeleteObject(blue);
    // The handle value is still in the variable, but the object is gone, so the call must fail
    // rather than paint.
    EXPECT_EQ(FillRect(surface.dc, &all, blue), 0) << "a deleted brush";
    DeleteObject(red);
}

TEST_F(FillTest, SystemColourFormStandsForTheSystemBrush)
{
    // The surface of the picture window: its whole area in the menu colour.
    MemorySurface surface(windowDc, 218, 80);
    ASSERT_TRUE(surface.Ok());
    RECT all{0, 0, 218, 80};
    // FillRect accepts a colour index plus 1 in place of a brush handle. The 1 keeps index 0 from
    // looking like a null brush.
    ASSERT_NE(FillRect(surface.dc, &all, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1))), 0);
    auto pixels = plat::testing::ReadDc(surface.dc);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 218);
    EXPECT_EQ(pixels->height, 80);
    EXPECT_TRUE(pixels->AllEqual(GetSysColor(COLOR_MENU)));

    ASSERT_NE(FillRect(surface.dc, &all, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_HIGHLIGHT + 1))), 0);
    EXPECT_EQ(GetPixel(surface.dc, 217, 79), RGB(0, 120, 215));
    // Less the 1, these are index 25, a gap in the system colours, and the index just past
    // COLOR_MENUBAR, the last one.
    for (INT_PTR bad : {INT_PTR{0} + 25 + 1, INT_PTR{COLOR_MENUBAR + 2}})
        EXPECT_EQ(FillRect(surface.dc, &all, reinterpret_cast<HBRUSH>(bad)), 0) << bad;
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
    for (const Case& c : cases) {
        EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
        HBRUSH brush = GetSysColorBrush(c.index);
        // GetSysColor gives 0 for a bad index, which is also the black of COLOR_WINDOWTEXT. Only
        // the null brush tells the two apart.
        EXPECT_EQ(brush != nullptr, c.index >= 0 && c.index <= COLOR_MENUBAR && c.index != 25) << c.index;
        if (!brush) continue;
        RECT one{0, 0, 1, 1};
        ASSERT_NE(FillRect(windowDc, &one, brush), 0);
        EXPECT_EQ(GetPixel(windowDc, 0, 0), c.color) << c.index;
    }
}

TEST_F(FillTest, PixelsOutsideTheBitmapOrClipAreInvalid)
{
    // The origin is added to DC coordinates, while the clip is in window coordinates. So DC (2,0)
    // is window (0,3), the clip's top left corner.
    HDC clipped = plat::gdi::CreateWindowDc(window, POINT{-2, 3}, RECT{0, 3, 10, 8});
    ASSERT_NE(clipped, nullptr);
    EXPECT_EQ(SetPixel(clipped, 2, 0, RGB(7, 7, 7)), RGB(7, 7, 7));
    EXPECT_EQ(GetPixel(windowDc, 0, 3), RGB(7, 7, 7)) << "the origin is applied";
    // In window coordinates the first four are (-1,3), (10,3), (0,2) and (0,8), each one pixel
    // beyond a side of the clip. Adding the origin's -2 to INT_MIN would overflow an int.
    const POINT outside[] = {{1, 0}, {12, 0}, {2, -1}, {2, 5}, {INT_MAX, 0}, {INT_MIN, INT_MIN}};
    for (POINT p : outside) {
        EXPECT_EQ(SetPixel(clipped, p.x, p.y, RGB(9, 9, 9)), CLR_INVALID) << p.x << ", " << p.y;
        EXPECT_EQ(GetPixel(clipped, p.x, p.y), CLR_INVALID) << p.x << ", " << p.y;
    }
    EXPECT_EQ(GetPixel(windowDc, kWindowWidth, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(windowDc, kWindowWidth - 1, kWindowHeight - 1), RGB(0, 0, 0));

    // A window that shrank under its DC: the pixels gone are out of reach at once.
    {
        // The buffer's mutex is held for the resize only and released before the next GDI call.
        std::lock_guard lock(window->Mutex());
        window->Resize(5, 5);
    }
    EXPECT_EQ(GetPixel(clipped, 2, 0), RGB(7, 7, 7));
    // DC x 7 is window x 5: still within the clip, which ends at 10, but past the new width of 5.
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
    // Growing changes the row length, so pixels must move: Row(1)[2] was element 1 * 3 + 2 = 5 and
    // becomes 1 * 4 + 2 = 6.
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
    // Growing from an empty buffer has no overlap to keep, so the one pixel takes the fill colour.
    buffer.Resize(1, 1, 0x333333);
    EXPECT_EQ(buffer.Row(0)[0], 0x333333u);
    EXPECT_EQ(plat::gdi::ColorRefFromPixel(plat::gdi::PixelFromColorRef(RGB(1, 2, 3))), RGB(1, 2, 3));
    // A COLORREF keeps red in the low byte, so RGB(1, 2, 3) is 0x030201. The buffer's pixel has
    // red on top, hence the swap.
    EXPECT_EQ(plat::gdi::PixelFromColorRef(RGB(1, 2, 3)), 0x010203u);
}

}  // namespace
