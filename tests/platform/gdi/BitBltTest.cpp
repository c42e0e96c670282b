// BitBlt: clipping to both sides, overlap within one bitmap, formats, raster operations (both
// sides; BitBltInsidesTest.cpp has the stand-in's window DCs and its refusals).
#include "tests/platform/gdi/GdiApiFixture.h"
#include "tests/platform/gdi/PatternFill.h"

#include <climits>
#include <memory>

namespace {

using namespace patternfill;

class BitBltTest : public GdiApiTest {
protected:
    static constexpr int kSourceWidth = BlitSurfaces::kSourceWidth, kSourceHeight = BlitSurfaces::kSourceHeight;
    static constexpr int kTargetWidth = BlitSurfaces::kTargetWidth, kTargetHeight = BlitSurfaces::kTargetHeight;

    void SetUp() override
    {
        GdiApiTest::SetUp();
        surfaces = std::make_unique<BlitSurfaces>(screen);
        ASSERT_TRUE(surfaces->Paint());
        source = &surfaces->source;
        target = &surfaces->target;
    }
    void TearDown() override
    {
        surfaces.reset();
        GdiApiTest::TearDown();
    }

    std::unique_ptr<BlitSurfaces> surfaces;
    MemorySurface* source = nullptr;
    MemorySurface* target = nullptr;
};

TEST_F(BitBltTest, CopiesOnlyWhatLiesInsideBothBitmaps)
{
    struct Case {
        int x, y, cx, cy, x1, y1;
        int copied;  // pixels of the target that take a source pixel
    };
    const Case cases[] = {
        {1, 1, 3, 2, 0, 0, 6},                   // inside both
        {2, 3, 8, 5, 2, 1, 6 * 5},               // the source's edge cuts it
        {-2, -1, 4, 3, 0, 0, 2 * 2},             // left of and above the target
        {0, 0, 4, 3, -2, -1, 2 * 2},             // left of and above the source
        {8, 6, 5, 5, 0, 0, 2 * 2},               // past the target's right and bottom
        {0, 0, 5, 5, 6, 4, 2 * 2},               // past the source's right and bottom
        {10, 0, 3, 3, 0, 0, 0},                  // wholly right of the target
        {0, 0, 3, 3, 8, 0, 0},                   // wholly right of the source
        {0, 0, 0, 3, 0, 0, 0},                   // no width
        {0, 0, 3, -3, 0, 0, 0},                  // negative height
        {INT_MAX - 1, 0, INT_MAX, 2, 0, 0, 0},   // would overflow 32 bits
        {0, 0, 4, 4, INT_MIN, INT_MIN, 0},       // the source far out
        {-1000000000, -1000000000, 2000000000, 2000000000, -1000000000, -1000000000, 8 * 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "BitBlt(" << c.x << ", " << c.y << ", " << c.cx << ", " << c.cy
                                          << " from " << c.x1 << ", " << c.y1 << ")");
        Fill(target->dc, kTargetWidth, kTargetHeight, kUntouched);
        ASSERT_TRUE(BitBlt(target->dc, c.x, c.y, c.cx, c.cy, source->dc, c.x1, c.y1, SRCCOPY));

        const ApiPixels pixels(target->dc, kTargetWidth, kTargetHeight);
        int copied = 0;
        for (int ty = 0; ty < kTargetHeight; ++ty) {
            for (int tx = 0; tx < kTargetWidth; ++tx) {
                const long long sx = static_cast<long long>(tx) - c.x + c.x1;
                const long long sy = static_cast<long long>(ty) - c.y + c.y1;
                const bool inCopy = tx - static_cast<long long>(c.x) >= 0 && tx - static_cast<long long>(c.x) < c.cx &&
                                    ty - static_cast<long long>(c.y) >= 0 && ty - static_cast<long long>(c.y) < c.cy;
                const bool inSource = sx >= 0 && sx < kSourceWidth && sy >= 0 && sy < kSourceHeight;
                const COLORREF expected =
                    inCopy && inSource ? Pattern(static_cast<int>(sx), static_cast<int>(sy)) : kUntouched;
                ASSERT_EQ(pixels.At(tx, ty), expected) << "at " << tx << ", " << ty;
                copied += inCopy && inSource;
            }
        }
        EXPECT_EQ(copied, c.copied);
    }
}

TEST_F(BitBltTest, OverlappingCopyWithinOneBitmapReadsTheOriginal)
{
    constexpr int kSide = 8;
    MemorySurface square(screen, kSide, kSide);
    ASSERT_TRUE(square.Ok());
    struct Case {
        int x, y, x1, y1;
    };
    const Case cases[] = {{2, 1, 0, 0}, {0, 0, 2, 1}, {1, 0, 0, 0}, {0, 0, 1, 0},
                          {0, 3, 0, 0}, {0, 0, 0, 3}, {3, 0, 0, 2}, {0, 2, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "to " << c.x << ", " << c.y << " from " << c.x1 << ", " << c.y1);
        PaintPattern(square.dc, kSide, kSide);
        constexpr int kExtent = 5;
        ASSERT_TRUE(BitBlt(square.dc, c.x, c.y, kExtent, kExtent, square.dc, c.x1, c.y1, SRCCOPY));
        const ApiPixels pixels(square.dc, kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const bool inCopy = x >= c.x && x < c.x + kExtent && y >= c.y && y < c.y + kExtent;
                const COLORREF expected = inCopy ? Pattern(x - c.x + c.x1, y - c.y + c.y1) : Pattern(x, y);
                ASSERT_EQ(pixels.At(x, y), expected) << "at " << x << ", " << y;
            }
        }
    }
}

TEST_F(BitBltTest, ConvertsBetweenMonochromeAndColour)
{
    // A fresh memory DC holds a monochrome stock bitmap, so a bitmap made compatible with it is
    // monochrome too.
    HDC monoDc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(monoDc, 4, 1);
    HGDIOBJ previous = SelectObject(monoDc, mono);
    ASSERT_NE(previous, nullptr);

    // Colour to monochrome: the source's background colour becomes white, the rest black.
    const COLORREF row[4] = {RGB(9, 9, 9), RGB(250, 250, 250), RGB(9, 9, 9), RGB(0, 0, 0)};
    for (int x = 0; x < 4; ++x) SetPixel(source->dc, x, 0, row[x]);
    // Equality with this colour decides, not brightness: dark (9, 9, 9) turns white while (250,
    // 250, 250) turns black.
    SetBkColor(source->dc, RGB(9, 9, 9));
    ASSERT_TRUE(BitBlt(monoDc, 0, 0, 4, 1, source->dc, 0, 0, SRCCOPY));
    const COLORREF expectedMono[4] = {RGB(255, 255, 255), 0, RGB(255, 255, 255), 0};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(monoDc, x, 0), expectedMono[x]) << x;

    // Monochrome to colour: white takes the target's background colour, black its text colour.
    SetTextColor(target->dc, RGB(200, 0, 0));
    SetBkColor(target->dc, RGB(0, 0, 200));
    ASSERT_TRUE(BitBlt(target->dc, 0, 0, 4, 1, monoDc, 0, 0, SRCCOPY));
    const COLORREF expectedColor[4] = {RGB(0, 0, 200), RGB(200, 0, 0), RGB(0, 0, 200), RGB(200, 0, 0)};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(target->dc, x, 0), expectedColor[x]) << x;

    // Colours drawn straight into it come out as the nearer of black and white.
    EXPECT_EQ(SetPixel(monoDc, 0, 0, RGB(200, 180, 160)), RGB(255, 255, 255));
    EXPECT_EQ(SetPixel(monoDc, 0, 0, RGB(90, 100, 60)), RGB(0, 0, 0));

    // The bitmap leaves the DC first, because GDI does not delete a bitmap that is still selected.
    SelectObject(monoDc, previous);
    DeleteDC(monoDc);
    DeleteObject(mono);
}

TEST_F(BitBltTest, RasterOperations)
{
    EXPECT_TRUE(BitBlt(target->dc, 1, 1, 2, 2, nullptr, 0, 0, BLACKNESS)) << "needs no source";
    EXPECT_TRUE(BitBlt(target->dc, 3, 1, 2, 2, nullptr, 0, 0, WHITENESS));
    EXPECT_EQ(GetPixel(target->dc, 2, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(target->dc, 4, 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(target->dc, 5, 2), kUntouched);
    EXPECT_EQ(GetPixel(target->dc, 2, 3), kUntouched);

    EXPECT_FALSE(BitBlt(target->dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY)) << "a copy needs a source";
    EXPECT_EQ(GetPixel(target->dc, 0, 0), kUntouched);
}

TEST_F(BitBltTest, FreshMemoryDcsStockBitmapGivesAndTakesNothing)
{
    HDC fresh = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(BitBlt(fresh, 0, 0, 1, 1, source->dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(target->dc, 0, 0, 1, 1, fresh, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(target->dc, 0, 0), kUntouched);
    EXPECT_EQ(GetPixel(fresh, 0, 0), CLR_INVALID);
    DeleteDC(fresh);
}

}  // namespace
