// BitBlt: clipping to both sides, overlap within one bitmap, window DC offsets, formats.
#include "tests/platform/gdi/GdiFixture.h"

#include <climits>
#include <vector>

namespace {

using plat::testing::ReadDc;

// Checks BitBlt by painting known colours, copying, and comparing the pixels read back with a
// prediction for each position. The fixture gives the source a pattern coded by position and the
// target one flat colour, so a target pixel tells which source pixel reached it, or that none did.
// Tests that run many cases on one bitmap repaint it before each copy, since a copy leaves its
// pixels behind. Window DC mapping, monochrome conversion and refused calls are checked on the
// same surfaces.
constexpr COLORREF kUntouched = RGB(1, 2, 3);

// A different colour at each pixel, so a misplaced copy shows.
COLORREF Pattern(int x, int y) { return RGB(10 + x, 100 + y, 200); }

// SetPixel returns the colour it stored, so the comparison also shows that the surface keeps these
// colours exactly. ASSERT macros return from the enclosing function, which must therefore be void;
// they do not stop the caller.
void PaintPattern(HDC dc, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ASSERT_EQ(SetPixel(dc, x, y, Pattern(x, y)), Pattern(x, y));
}

void Fill(HDC dc, int width, int height, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, width, height};
    ASSERT_TRUE(FillRect(dc, &all, brush));
    DeleteObject(brush);
}

class BitBltTest : public GdiTest {
protected:
    static constexpr int kSourceWidth = 8, kSourceHeight = 6;
    static constexpr int kTargetWidth = 10, kTargetHeight = 8;

    // The base fixture goes first because the surfaces are made from its windowDc. A fatal failure
    // here makes GoogleTest skip the test body.
    void SetUp() override
    {
        GdiTest::SetUp();
        source = std::make_unique<MemorySurface>(windowDc, kSourceWidth, kSourceHeight);
        target = std::make_unique<MemorySurface>(windowDc, kTargetWidth, kTargetHeight);
        ASSERT_TRUE(source->Ok() && target->Ok());
        PaintPattern(source->dc, kSourceWidth, kSourceHeight);
        Fill(target->dc, kTargetWidth, kTargetHeight, kUntouched);
    }
    void TearDown() override
    {
        source.reset();
        target.reset();
        GdiTest::TearDown();
    }

    std::unique_ptr<MemorySurface> source;
    std::unique_ptr<MemorySurface> target;
};

TEST_F(BitBltTest, CopiesOnlyWhatLiesInsideBothBitmaps)
{
    struct Case {
        int x, y, cx, cy, x1, y1;
        int copied;  // pixels of the target that take a source pixel
    };
    // The counts are worked out by hand. In {2, 3, 8, 5, 2, 1}, target columns 2 to 9 ask for
    // source columns 2 to 9, of which 2 to 7 exist, and all five rows exist: 6 * 5. In the last
    // case the huge offsets cancel, so the whole 8 by 6 source arrives.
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
        // Keeps one case's pixels from passing for the next one's. Pattern has blue 200 throughout
        // and kUntouched blue 3, so the two cannot be confused.
        Fill(target->dc, kTargetWidth, kTargetHeight, kUntouched);
        ASSERT_TRUE(BitBlt(target->dc, c.x, c.y, c.cx, c.cy, source->dc, c.x1, c.y1, SRCCOPY));

        auto pixels = ReadDc(target->dc);
        ASSERT_TRUE(pixels);
        int copied = 0;
        for (int ty = 0; ty < kTargetHeight; ++ty) {
            for (int tx = 0; tx < kTargetWidth; ++tx) {
                // The source pixel due here. With x = -2, y = -1 and a source origin of 0, target
                // (0, 0) takes source (2, 1).
                const long long sx = static_cast<long long>(tx) - c.x + c.x1;
                const long long sy = static_cast<long long>(ty) - c.y + c.y1;
                // Compares the distance from the copy's corner with its size, in 64 bits, because
                // x + cx does not fit an int for INT_MAX - 1 and INT_MAX. A zero or negative size
                // admits no pixel.
                const bool inCopy = tx - static_cast<long long>(c.x) >= 0 && tx - static_cast<long long>(c.x) < c.cx &&
                                    ty - static_cast<long long>(c.y) >= 0 && ty - static_cast<long long>(c.y) < c.cy;
                const bool inSource = sx >= 0 && sx < kSourceWidth && sy >= 0 && sy < kSourceHeight;
                const COLORREF expected =
                    inCopy && inSource ? Pattern(static_cast<int>(sx), static_cast<int>(sy)) : kUntouched;
                ASSERT_EQ(pixels->At(tx, ty), expected) << "at " << tx << ", " << ty;
                copied += inCopy && inSource;
            }
        }
        // Guards the prediction itself: if the loop and BitBlt agreed on a wrong clip, the hand
        // count would still differ.
        EXPECT_EQ(copied, c.copied);
    }
}

TEST_F(BitBltTest, OverlappingCopyWithinOneBitmapReadsTheOriginal)
{
    constexpr int kSide = 8;
    MemorySurface square(windowDc, kSide, kSide);
    ASSERT_TRUE(square.Ok());
    struct Case {
        int x, y, x1, y1;
    };
    // The cases come in opposite pairs, since a copying order that suits one direction spoils the
    // other. Shifting right by 1 from left to right, column 2 would read column 1 after it had
    // been overwritten with column 0. The largest offset is 3, and 3 + 5 = 8 still fits the
    // square.
    const Case cases[] = {{2, 1, 0, 0}, {0, 0, 2, 1}, {1, 0, 0, 0}, {0, 0, 1, 0},
                          {0, 3, 0, 0}, {0, 0, 0, 3}, {3, 0, 0, 2}, {0, 2, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "to " << c.x << ", " << c.y << " from " << c.x1 << ", " << c.y1);
        PaintPattern(square.dc, kSide, kSide);
        constexpr int kExtent = 5;
        ASSERT_TRUE(BitBlt(square.dc, c.x, c.y, kExtent, kExtent, square.dc, c.x1, c.y1, SRCCOPY));
        auto pixels = ReadDc(square.dc);
        ASSERT_TRUE(pixels);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const bool inCopy = x >= c.x && x < c.x + kExtent && y >= c.y && y < c.y + kExtent;
                const COLORREF expected = inCopy ? Pattern(x - c.x + c.x1, y - c.y + c.y1) : Pattern(x, y);
                ASSERT_EQ(pixels->At(x, y), expected) << "at " << x << ", " << y;
            }
        }
    }
}

TEST_F(BitBltTest, WindowDcAppliesItsOriginAndClip)
{
    // A child window at (5, 4) of its top-level window, 12 x 9, whose right part is covered.
    HDC child = plat::gdi::CreateWindowDc(window, POINT{5, 4}, RECT{5, 4, 14, 13});
    ASSERT_NE(child, nullptr);
    Fill(windowDc, kWindowWidth, kWindowHeight, kUntouched);

    // Starting one column left of the child puts source column 0 outside the clip, so child (0,
    // 0), which is buffer (5, 4), takes source (1, 0).
    ASSERT_TRUE(BitBlt(child, -1, 0, kSourceWidth, kSourceHeight, source->dc, 0, 0, SRCCOPY));
    auto pixels = ReadDc(windowDc);
    ASSERT_TRUE(pixels);
    for (int y = 0; y < kWindowHeight; ++y) {
        for (int x = 0; x < kWindowWidth; ++x) {
            // Child (cx, cy) = buffer (x - 5, y - 4); the copy lands at child x -1 .. 6.
            const int cx = x - 5, cy = y - 4;
            const bool inCopy = cx >= -1 && cx < kSourceWidth - 1 && cy >= 0 && cy < kSourceHeight;
            // The clip is in buffer coordinates, unlike the copy's position, which is relative to
            // the child.
            const bool inClip = x >= 5 && x < 14 && y >= 4 && y < 13;
            const COLORREF expected = inCopy && inClip ? Pattern(cx + 1, cy) : kUntouched;
            ASSERT_EQ(pixels->At(x, y), expected) << "at " << x << ", " << y;
        }
    }

    // The other way, the child's origin picks the pixels and its clip bounds them.
    constexpr COLORREF kMarker = RGB(4, 5, 6);
    // A second flat colour tells a target pixel that received nothing from one that received the
    // window's kUntouched.
    Fill(target->dc, kTargetWidth, kTargetHeight, kMarker);
    ASSERT_TRUE(BitBlt(target->dc, 0, 0, kTargetWidth, kTargetHeight, child, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(target->dc, 0, 0), Pattern(1, 0));
    EXPECT_EQ(GetPixel(target->dc, 6, 5), Pattern(7, 5));
    // This is buffer (13, 11), the last column inside the clip and beyond what the first copy
    // reached.
    EXPECT_EQ(GetPixel(target->dc, 8, 7), kUntouched) << "the window's own pixel, inside the clip";
    EXPECT_EQ(GetPixel(target->dc, 9, 0), kMarker) << "buffer x 14 is outside the child's clip";
    EXPECT_EQ(GetPixel(child, -1, 0), CLR_INVALID) << "left of the clip";
    EXPECT_EQ(GetPixel(child, 0, 0), Pattern(1, 0));
    EXPECT_TRUE(plat::gdi::DeleteWindowDc(child));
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
    // Covers x 1 to 2 and y 1 to 2; the whitened block beside it covers x 3 to 4.
    EXPECT_TRUE(BitBlt(target->dc, 1, 1, 2, 2, nullptr, 0, 0, BLACKNESS)) << "needs no source";
    EXPECT_TRUE(BitBlt(target->dc, 3, 1, 2, 2, nullptr, 0, 0, WHITENESS));
    EXPECT_EQ(GetPixel(target->dc, 2, 2), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(target->dc, 4, 2), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(target->dc, 5, 2), kUntouched);
    EXPECT_EQ(GetPixel(target->dc, 2, 3), kUntouched);

    EXPECT_FALSE(BitBlt(target->dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY)) << "a copy needs a source";
    EXPECT_FALSE(BitBlt(target->dc, 0, 0, 2, 2, source->dc, 0, 0, SRCPAINT)) << "not drawn here";
    // (0, 0) lies inside the rectangle of both refused calls but outside the blackened block, so a
    // partial draw would show here.
    EXPECT_EQ(GetPixel(target->dc, 0, 0), kUntouched);

    // Makes the next BitBlt fail despite valid arguments; the later calls are expected to work
    // again.
    plat::ArmFault("BitBlt");
    EXPECT_FALSE(BitBlt(target->dc, 0, 0, 2, 2, source->dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(target->dc, 0, 0), kUntouched);

    // A fresh memory DC's stock bitmap gives and takes nothing.
    HDC fresh = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(BitBlt(fresh, 0, 0, 1, 1, source->dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(target->dc, 0, 0, 1, 1, fresh, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(target->dc, 0, 0), kUntouched);
    EXPECT_EQ(GetPixel(fresh, 0, 0), CLR_INVALID);
    DeleteDC(fresh);
}

}  // namespace
