// The stand-in's own rules for GDI objects, Linux only: its window DCs over pixel buffers, its
// size limits, the pens it does not offer, its failures on demand and the canvas under a DC
// (ObjectsTest.cpp has the rules both sides share).
#include "tests/platform/gdi/GdiFixture.h"

#include "platform/codecs/DecodedImage.h"
#include "platform/gdi/Canvas.h"

namespace {

using ObjectInsides = GdiTest;

TEST_F(ObjectInsides, WindowDcsTakeNoBitmapAndGoBackThroughTheirOwnCall)
{
    HDC dc = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDc, 2, 2);
    ASSERT_TRUE(dc && bitmap);
    EXPECT_EQ(SelectObject(windowDc, bitmap), nullptr) << "a window DC takes no bitmap";
    EXPECT_FALSE(DeleteDC(windowDc)) << "a window DC goes back through ReleaseDC";
    EXPECT_EQ(GetObjectType(windowDc), static_cast<DWORD>(OBJ_DC));
    EXPECT_FALSE(plat::gdi::DeleteWindowDc(dc)) << "a memory DC is no window DC";
    EXPECT_EQ(SetTextColor(windowDc, RGB(1, 2, 3)), RGB(0, 0, 0)) << "a window DC starts as a memory DC does";
    EXPECT_EQ(SetBkColor(windowDc, RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(windowDc, TRANSPARENT), OPAQUE);
    ASSERT_TRUE(DeleteDC(dc));
    ASSERT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(plat::gdi::DeleteWindowDc(dc));
    EXPECT_EQ(GetStockObject(WHITE_PEN), nullptr) << "pens are not offered";
}

TEST_F(ObjectInsides, BitmapSizesOutsideTheLimitsAreRefused)
{
    // Only the pixel count is limited, not the length of a side.
    constexpr int kLongest = static_cast<int>(plat::codecs::kMaxPicturePixels);
    struct Case {
        int cx, cy;
        bool created;
    };
    const Case cases[] = {
        {1, 1, true},
        {65535, 1, true},
        {1, 65535, true},
        {kLongest, 1, true},
        {kLongest + 1, 1, false},
        {65535, 65535, false},
        {8192, 8193, false},
        {-1, 5, false},
        {5, -1, false},
    };
    for (const Case& c : cases) {
        HBITMAP bitmap = CreateCompatibleBitmap(windowDc, c.cx, c.cy);
        EXPECT_EQ(bitmap != nullptr, c.created) << c.cx << " x " << c.cy;
        if (bitmap) {
            EXPECT_TRUE(DeleteObject(bitmap));
        }
    }

    // A zero side gives the 1 x 1 monochrome bitmap, nothing to leak.
    HBITMAP empty = CreateCompatibleBitmap(windowDc, 0, 10);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(plat::testing::BitmapBitsPixel(empty), 1);
    EXPECT_TRUE(DeleteObject(empty));
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 1, 1), nullptr);
}

TEST_F(ObjectInsides, InjectedFaultsFailCreationAndLeaveNothing)
{
    struct Case {
        const char* function;
        bool (*create)(HDC);
    };
    const Case cases[] = {
        {"CreateCompatibleDC", [](HDC w) { HDC dc = CreateCompatibleDC(w); return dc && DeleteDC(dc); }},
        {"CreateCompatibleBitmap",
         [](HDC w) { HBITMAP b = CreateCompatibleBitmap(w, 3, 3); return b && DeleteObject(b); }},
        {"CreateSolidBrush", [](HDC) { HBRUSH b = CreateSolidBrush(0); return b && DeleteObject(b); }},
    };
    for (const Case& c : cases) {
        plat::ArmFault(c.function, 1, 1);
        EXPECT_TRUE(c.create(windowDc)) << c.function << ": the skipped call succeeds";
        EXPECT_FALSE(c.create(windowDc)) << c.function << ": the armed call fails";
        EXPECT_TRUE(c.create(windowDc)) << c.function << ": one failure only";
    }
}

TEST_F(ObjectInsides, CanvasOfEachKindOfDc)
{
    HDC fresh = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(plat::gdi::CanvasOf(fresh)) << "the stock bitmap is nothing to draw on";
    DeleteDC(fresh);
    EXPECT_FALSE(plat::gdi::CanvasOf(nullptr));

    MemorySurface surface(windowDc, 7, 5);
    ASSERT_TRUE(surface.Ok());
    EXPECT_EQ(plat::testing::BitmapBitsPixel(surface.bitmap), 32);
    auto canvas = plat::gdi::CanvasOf(surface.dc);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->buffer->Width(), 7);
    EXPECT_EQ(canvas->clip.right, 7);
    EXPECT_EQ(canvas->clip.bottom, 5);
    EXPECT_FALSE(canvas->monochrome);

    HDC offset = plat::gdi::CreateWindowDc(window, POINT{3, 4}, RECT{3, 4, 10, 12});
    canvas = plat::gdi::CanvasOf(offset);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->buffer, window);
    EXPECT_EQ(canvas->origin.x, 3);
    EXPECT_EQ(canvas->origin.y, 4);
    EXPECT_EQ(canvas->clip.right, 10);
    EXPECT_TRUE(plat::gdi::DeleteWindowDc(offset));
    EXPECT_FALSE(plat::gdi::DeleteWindowDc(offset));
}

}  // namespace
