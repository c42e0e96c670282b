// TextOutA: glyphs in the text colour, the background mode, clipping and monochrome targets.
#include "tests/platform/gdi/TextFixture.h"

#include <mutex>
#include <string>

namespace {

using TextOutTest = GdiTest;

constexpr int kWidth = 120;
constexpr int kHeight = 40;
// The g reaches below the baseline, so the checks against the cell cover its lower part as well.
const std::string kText = "Hello, Wg";

// Red text goes onto a black surface in transparent mode, so whatever is not black was put there
// by a glyph. Blending red into black changes the red channel alone: half coverage gives about
// RGB(128, 0, 0), and any green or blue would mean a wrong colour.
TEST_F(TextOutTest, GlyphsAreAntiAliasedInTheTextColourInsideTheCell)
{
    MemorySurface surface(windowDc, kWidth, kHeight);
    ASSERT_TRUE(surface.Ok());
    // Declared after the surface, so the font is deselected and deleted while the DC still exists.
    SelectedFont font(surface.dc, -16, kDialogFace);
    ASSERT_TRUE(font.Ok());
    SetTextColor(surface.dc, RGB(255, 0, 0));
    SetBkMode(surface.dc, TRANSPARENT);
    ASSERT_TRUE(TextOutA(surface.dc, 10, 5, kText.c_str(), static_cast<int>(kText.size())));

    // TextOutA's point is the cell's top left corner under the default alignment. Width and height
    // are measured while the same font is still selected; another font would give another cell.
    const RECT cell{10, 5, 10 + WidthOf(surface.dc, kText), 5 + MetricsOf(surface.dc).tmHeight};
    auto pixels = plat::testing::ReadDc(surface.dc);
    ASSERT_TRUE(pixels);
    int full = 0;
    int partial = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const COLORREF p = pixels->At(x, y);
            if (p == RGB(0, 0, 0)) continue;
            const POINT at{x, y};
            ASSERT_TRUE(PtInRect(&cell, at)) << "drawn at " << x << ", " << y << " outside the cell";
            ASSERT_TRUE(GetGValue(p) == 0 && GetBValue(p) == 0) << "got " << std::hex << p << ", want a red";
            (GetRValue(p) == 255 ? full : partial)++;
        }
    EXPECT_GT(full, 0) << "stems are the text colour itself";
    EXPECT_GT(partial, 0) << "edges blend into the background";
}

// White paper, blue back colour and black text are three distinct values, so an exact match tells
// which one a pixel came from. Blended glyph edges match none of them and are left out of both
// counts.
TEST_F(TextOutTest, OpaqueFillsTheCellWithTheBackColourAndTransparentLeavesIt)
{
    const COLORREF paper = RGB(255, 255, 255);
    const COLORREF back = RGB(0, 0, 255);
    for (int mode : {OPAQUE, TRANSPARENT}) {
        SCOPED_TRACE(mode == OPAQUE ? "OPAQUE" : "TRANSPARENT");
        // A new surface for each mode, so that blue from the opaque pass cannot be counted in the
        // transparent one.
        MemorySurface surface(windowDc, kWidth, kHeight);
        Paint(surface.dc, kWidth, kHeight, paper);
        SelectedFont font(surface.dc, kDialogFontHeight, kDialogFace);
        SetTextColor(surface.dc, RGB(0, 0, 0));
        SetBkColor(surface.dc, back);
        SetBkMode(surface.dc, mode);
        ASSERT_TRUE(TextOutA(surface.dc, 3, 4, kText.c_str(), static_cast<int>(kText.size())));

        const RECT cell{3, 4, 3 + WidthOf(surface.dc, kText), 4 + MetricsOf(surface.dc).tmHeight};
        auto pixels = plat::testing::ReadDc(surface.dc);
        int paperInCell = 0;
        int backInCell = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const COLORREF p = pixels->At(x, y);
                const POINT at{x, y};
                if (!PtInRect(&cell, at)) {
                    // Holds in both modes: the opaque fill must stop at the cell's edges too.
                    ASSERT_EQ(p, paper) << "outside the cell at " << x << ", " << y;
                    continue;
                }
                paperInCell += p == paper;
                backInCell += p == back;
            }
        if (mode == OPAQUE) {
            // Glyph edges must blend with the blue fill; any pure white left inside would mean the
            // fill missed a pixel.
            EXPECT_EQ(paperInCell, 0) << "the whole cell is filled";
            EXPECT_GT(backInCell, 0);
        } else {
            EXPECT_EQ(backInCell, 0) << "the back colour is not used";
            EXPECT_GT(paperInCell, 0) << "the background shows between the glyphs";
        }
    }
}

// Draws the same text with and without the decoration and takes the pixels that differ as the line
// itself. The text starts at y 0, so the baseline lies at tmAscent and each differing row can be
// compared with it directly.
TEST_F(TextOutTest, UnderlineLiesBelowTheBaselineAndStrikeoutAboveIt)
{
    struct Case {
        const char* name;
        bool underline;
        bool strikeout;
    };
    for (const Case& c : {Case{"underline", true, false}, Case{"strikeout", false, true}}) {
        SCOPED_TRACE(c.name);
        MemorySurface plain(windowDc, kWidth, kHeight);
        MemorySurface styled(windowDc, kWidth, kHeight);
        int ascent = 0;
        int width = 0;
        // The plain DC goes first, so ascent and width end up as measured with the decorated font.
        for (HDC dc : {plain.dc, styled.dc}) {
            const bool decorated = dc == styled.dc;
            SelectedFont font(dc, -16, kDialogFace, FW_NORMAL, decorated && c.underline, decorated && c.strikeout);
            SetTextColor(dc, RGB(255, 255, 255));
            SetBkMode(dc, TRANSPARENT);
            // No letter here goes below the baseline, so an underline does not run into a glyph.
            ASSERT_TRUE(TextOutA(dc, 0, 0, "abc", 3));
            ascent = MetricsOf(dc).tmAscent;
            width = WidthOf(dc, "abc");
        }
        auto a = plat::testing::ReadDc(plain.dc);
        auto b = plat::testing::ReadDc(styled.dc);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (a->At(x, y) == b->At(x, y)) continue;
                ++differing;
                EXPECT_LT(x, width) << "the line runs the text's width only";
                if (c.underline) {
                    EXPECT_GE(y, ascent) << "an underline row above the baseline";
                } else {
                    EXPECT_LT(y, ascent) << "a strikeout row below the baseline";
                }
            }
        // A strikeout pixel that falls on a stem already fully white makes no difference between
        // the images, and two such pixels are allowed for. Text 20 pixels wide needs at least 18
        // differing pixels.
        EXPECT_GE(differing, width - 2) << "a line across the text";
    }
}

TEST_F(TextOutTest, DrawingStaysInsideTheDcsClip)
{
    // A window DC limited to part of its window, as BeginPaint gives.
    const RECT clip{5, 6, 30, 14};
    HDC dc = plat::gdi::CreateWindowDc(window, POINT{0, 0}, clip);
    ASSERT_NE(dc, nullptr);
    {
        // The inner scope puts the previous font back and deletes this one before the DC is
        // deleted.
        SelectedFont font(dc, -16, kDialogFace);
        SetBkColor(dc, RGB(0, 255, 0));
        SetTextColor(dc, RGB(255, 0, 255));
        // Starts at the window's origin and must reach past x 30 and y 14, so that the opaque cell
        // covers the clip on all sides and any missing pixel is the clip's doing.
        const std::string wide = "WWWWWWWWWWWW";
        ASSERT_TRUE(TextOutA(dc, 0, 0, wide.c_str(), static_cast<int>(wide.size())));
    }
    EXPECT_TRUE(plat::gdi::DeleteWindowDc(dc));

    // The pixels are read straight from the window here, not through a DC, so its mutex is held
    // for the loop.
    std::lock_guard lock(window->Mutex());
    int inside = 0;
    for (int y = 0; y < kWindowHeight; ++y)
        for (int x = 0; x < kWindowWidth; ++x) {
            const std::uint32_t p = window->Row(y)[x];
            const POINT at{x, y};
            // PtInRect leaves out the right and bottom edges, so column 30 and row 14 count as
            // outside and must be untouched.
            if (PtInRect(&clip, at))
                inside += p != 0;
            else
                ASSERT_EQ(p, 0u) << "drawn at " << x << ", " << y << " outside the clip";
        }
    // 25 columns by 8 rows make 200 pixels. Green, magenta and their blends are all non-zero, so
    // testing for non-zero counts both background and glyphs.
    EXPECT_EQ(inside, (clip.right - clip.left) * (clip.bottom - clip.top)) << "the opaque cell covers the clip";
}

TEST_F(TextOutTest, AMonochromeBitmapStaysBlackAndWhite)
{
    HDC dc = CreateCompatibleDC(windowDc);
    // A new memory DC holds a one-bit stock bitmap, and a bitmap compatible with it is therefore
    // one bit deep. Passing windowDc here would ask for the window's format instead.
    HBITMAP mono = CreateCompatibleBitmap(dc, 60, 20);
    ASSERT_EQ(plat::testing::BitmapBitsPixel(mono), 1);
    HGDIOBJ previous = SelectObject(dc, mono);
    {
        Paint(dc, 60, 20, RGB(255, 255, 255));
        SelectedFont font(dc, -14, kDialogFace);
        // A dark grey that one bit cannot hold: it has to come out as black, and glyph edges have
        // to become either black or white.
        SetTextColor(dc, RGB(40, 40, 40));
        SetBkMode(dc, TRANSPARENT);
        ASSERT_TRUE(TextOutA(dc, 1, 1, "Mono", 4));
    }
    auto pixels = plat::testing::ReadBitmap(mono);
    ASSERT_TRUE(pixels);
    int black = 0;
    for (COLORREF p : pixels->pixels) {
        ASSERT_TRUE(p == RGB(0, 0, 0) || p == RGB(255, 255, 255)) << std::hex << p;
        black += p == RGB(0, 0, 0);
    }
    EXPECT_GT(black, 0) << "the text shows";
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(mono);
}

TEST_F(TextOutTest, BadArgumentsFailAndAnEmptyStringDrawsNothing)
{
    SIZE size{};
    TEXTMETRICA tm{};
    // A handle that was valid once, which tests more than a made-up value would.
    HDC stale = CreateCompatibleDC(windowDc);
    DeleteDC(stale);
    EXPECT_FALSE(TextOutA(stale, 0, 0, "x", 1));
    EXPECT_FALSE(TextOutA(windowDc, 0, 0, "x", -1));
    EXPECT_FALSE(TextOutA(windowDc, 0, 0, nullptr, 1));
    EXPECT_FALSE(GetTextExtentPoint32A(stale, "x", 1, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(windowDc, "x", 1, nullptr));
    EXPECT_FALSE(GetTextExtentPoint32A(windowDc, "x", -1, &size));
    EXPECT_FALSE(GetTextMetricsA(stale, &tm));
    EXPECT_FALSE(GetTextMetricsA(windowDc, nullptr));

    EXPECT_TRUE(TextOutA(windowDc, 0, 0, "", 0));
    auto pixels = plat::testing::ReadDc(windowDc);
    // Covers the failed calls above as well as the empty string: none of them may leave a mark on
    // the window. A cell filled in the default white back colour would show against the black.
    EXPECT_TRUE(pixels->AllEqual(RGB(0, 0, 0)));

    // A memory DC still on its stock bitmap measures, and has nothing to draw on.
    HDC fresh = CreateCompatibleDC(nullptr);
    EXPECT_GT(WidthOf(fresh, "measured"), 0);
    EXPECT_TRUE(TextOutA(fresh, 0, 0, "x", 1));
    DeleteDC(fresh);
}

}  // namespace
