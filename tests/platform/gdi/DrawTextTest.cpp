// DrawTextA: lines, word breaks, alignment, clipping and '&' prefixes, checked against what
// GetTextExtentPoint32A measures and TextOutA draws, so that no test depends on glyph shapes.
#include "tests/platform/gdi/TextFixture.h"

#include <string>
#include <vector>

namespace {

// Checks DrawTextA by drawing or measuring the same text a simpler way and comparing the results.
// Expected sizes come from text extents and the font's line height, and expected pixels from
// TextOutA on a surface with the same font and colours. The fixture keeps one surface with its
// font selected, and tests clear it before drawing so that each pixel that differs from the paper
// was drawn by the call under test. DT_CALCRECT cases need no clearing, as they only measure.
constexpr int kWidth = 200;
constexpr int kHeight = 120;
const COLORREF kPaper = RGB(0, 0, 0);

// A 32-bit surface with the dialog font selected, white text on black.
class DrawTextTest : public GdiTest {
protected:
    // The font is selected into the surface's DC, so the surface must exist first. Transparent
    // mode leaves the paper showing between the strokes, so differing pixels are the text's own.
    void SetUp() override
    {
        GdiTest::SetUp();
        surface = std::make_unique<MemorySurface>(windowDc, kWidth, kHeight);
        ASSERT_TRUE(surface->Ok());
        font = std::make_unique<SelectedFont>(surface->dc, kDialogFontHeight, kDialogFace);
        ASSERT_TRUE(font->Ok());
        dc = surface->dc;
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        lineHeight = MetricsOf(dc).tmHeight;
    }
    // The font goes before the surface because it was selected into that surface's DC.
    void TearDown() override
    {
        font.reset();
        surface.reset();
        GdiTest::TearDown();
    }

    plat::testing::PixelImage Drawn() { return *plat::testing::ReadDc(dc); }
    void Clear() { Paint(dc, kWidth, kHeight, kPaper); }

    // The lines a greedy break at spaces gives: each as long as still fits in `width`.
    std::vector<std::string> ExpectedLines(const std::string& text, int width)
    {
        std::vector<std::string> words;
        for (std::size_t start = 0; start < text.size();) {
            // Splits at single spaces; two in a row would give an empty word between them. The
            // last word ends at the end of the text.
            std::size_t end = text.find(' ', start);
            if (end == std::string::npos) end = text.size();
            words.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        std::vector<std::string> lines;
        std::string line;
        for (const std::string& word : words) {
            // An empty line takes the word without measuring it, so a word wider than the limit
            // gets a line of its own instead of being split or dropped.
            if (line.empty()) {
                line = word;
            } else if (WidthOf(dc, line + " " + word) <= width) {
                line += " " + word;
            } else {
                lines.push_back(line);
                line = word;
            }
        }
        lines.push_back(line);
        return lines;
    }

    std::unique_ptr<MemorySurface> surface;
    std::unique_ptr<SelectedFont> font;
    HDC dc = nullptr;
    int lineHeight = 0;
};

TEST_F(DrawTextTest, OneLineMeasuresAsTheExtentAndOneLineHigh)
{
    for (const std::string text : {"x", "OK", "Cancel", "Play the animation", "  indented"}) {
        for (UINT format : {UINT{DT_SINGLELINE}, UINT{DT_LEFT}, UINT{DT_WORDBREAK}}) {
            // The 1000 pixels of width leave no reason to break, so all three formats must agree.
            // The height of 5 is there to be replaced, while the left and top edges must stay at 7
            // and 9.
            RECT r{7, 9, 7 + 1000, 9 + 5};
            const int height = DrawTextA(dc, text.c_str(), -1, &r, format | DT_CALCRECT);
            EXPECT_EQ(r.right - r.left, WidthOf(dc, text)) << "\"" << text << "\" format " << format;
            EXPECT_EQ(height, lineHeight) << "\"" << text << "\" format " << format;
            EXPECT_EQ(r.bottom - r.top, lineHeight) << "\"" << text << "\" format " << format;
            EXPECT_EQ(r.left, 7);
            EXPECT_EQ(r.top, 9);
        }
    }
    Clear();
    RECT r{0, 0, kWidth, kHeight};
    DrawTextA(dc, "measured only", -1, &r, DT_CALCRECT);
    EXPECT_TRUE(Drawn().AllEqual(kPaper)) << "DT_CALCRECT draws nothing";
}

TEST_F(DrawTextTest, WordBreakBreaksWhereTheNextWordNoLongerFits)
{
    const std::string text = "Plays an animated GIF in a static control of the dialog, frame by frame";
    // Widths where a line fits exactly, and one pixel short of that, among others.
    const int exact = WidthOf(dc, "Plays an animated");
    for (int width : {1, 40, exact - 1, exact, 90, 131, 170, kWidth}) {
        SCOPED_TRACE(::testing::Message() << "width " << width);
        const std::vector<std::string> want = ExpectedLines(text, width);
        int widest = 0;
        for (const std::string& line : want) widest = std::max(widest, WidthOf(dc, line));

        // A bottom of 1 cannot pass for a correct height, so the call has to set it.
        RECT r{0, 0, width, 1};
        const int height = DrawTextA(dc, text.c_str(), -1, &r, DT_WORDBREAK | DT_CALCRECT);
        const int wantHeight = static_cast<int>(want.size()) * lineHeight;
        EXPECT_EQ(height, wantHeight) << "got " << height / lineHeight << " lines, want " << want.size();
        EXPECT_EQ(r.bottom, wantHeight);
        EXPECT_EQ(r.right, widest) << "the width bounds the widest line, a word wider than the rectangle included";

        // Drawn, the lines are exactly those TextOut draws one under the other.
        MemorySurface reference(windowDc, kWidth, kHeight);
        // The reference needs no clearing, as a new bitmap is already black like kPaper. Declared
        // after the surface, the font is destroyed before it.
        SelectedFont referenceFont(reference.dc, kDialogFontHeight, kDialogFace);
        SetTextColor(reference.dc, RGB(255, 255, 255));
        SetBkMode(reference.dc, TRANSPARENT);
        for (std::size_t i = 0; i < want.size(); ++i)
            TextOutA(reference.dc, 0, static_cast<int>(i) * lineHeight, want[i].c_str(),
                     static_cast<int>(want[i].size()));
        Clear();
        RECT box{0, 0, width, kHeight};
        // TextOutA draws past the box when a word is too wide, so DrawTextA needs DT_NOCLIP to
        // match it. Both are still cut alike at the surface's edges.
        EXPECT_EQ(DrawTextA(dc, text.c_str(), -1, &box, DT_WORDBREAK | DT_NOCLIP), wantHeight);
        auto got = Drawn();
        auto wantPixels = plat::testing::ReadDc(reference.dc);
        // On a mismatch this prints two numbers, whereas the full comparison below only reports
        // false.
        EXPECT_EQ(got.CountOther(kPaper), wantPixels->CountOther(kPaper));
        EXPECT_TRUE(got.pixels == wantPixels->pixels) << "the lines break elsewhere than expected";
    }
}

TEST_F(DrawTextTest, LineBreaksEndLinesUnlessTheTextIsOneLine)
{
    struct Case {
        const char* text;
        UINT format;
        int lines;
    };
    // A carriage return, a line feed and the two together each count as one break. An empty line
    // in the middle has full height, but a break at the very end opens no further line, and empty
    // text has no height.
    const Case cases[] = {
        {"one\ntwo\r\nthree\rfour", DT_LEFT, 4},
        {"one\n\nthree", DT_LEFT, 3},
        {"ends with a break\n", DT_LEFT, 1},
        {"one\ntwo\r\nthree", DT_SINGLELINE, 1},
        {"one two\nthree", DT_WORDBREAK, 2},
        {"", DT_LEFT, 0},
    };
    for (const Case& c : cases) {
        RECT r{0, 0, kWidth, kHeight};
        const int height = DrawTextA(dc, c.text, -1, &r, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.lines * lineHeight) << "\"" << c.text << "\": got " << height << ", want " << c.lines
                                                << " lines of " << lineHeight;
    }
}

TEST_F(DrawTextTest, OneLineIsPlacedWhereTheAlignmentAsks)
{
    const std::string text = "Centred";
    const RECT box{20, 10, 180, 60};
    const int width = WidthOf(dc, text);
    struct Case {
        UINT format;
        int dx;
        int dy;
    };
    // The box is 160 by 50, and the offsets share out what the text leaves free: a text 60 wide
    // would start 50 pixels in when centred and 100 when right-aligned.
    const Case cases[] = {
        {DT_LEFT | DT_TOP, 0, 0},
        {DT_CENTER | DT_VCENTER, (160 - width) / 2, (50 - lineHeight) / 2},
        {DT_RIGHT | DT_BOTTOM, 160 - width, 50 - lineHeight},
        {DT_CENTER | DT_TOP, (160 - width) / 2, 0},
    };
    Clear();
    TextOutA(dc, box.left, box.top, text.c_str(), static_cast<int>(text.size()));
    // Glyphs need not begin exactly at the drawing position. Comparing drawn bounds with drawn
    // bounds cancels that gap, leaving the pure offset.
    const auto reference = DrawnBounds(Drawn(), kPaper);
    ASSERT_TRUE(reference);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "format " << c.format);
        Clear();
        RECT r = box;
        const int returned = DrawTextA(dc, text.c_str(), -1, &r, c.format | DT_SINGLELINE);
        EXPECT_EQ(returned, c.dy + lineHeight) << "the offset from the top to the bottom of the text";
        const auto got = DrawnBounds(Drawn(), kPaper);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->left - reference->left, c.dx);
        EXPECT_EQ(got->top - reference->top, c.dy);
    }
    // Without DT_SINGLELINE the vertical alignment does not apply.
    Clear();
    // The height returned is then one plain line, with no offset from the top added.
    RECT r = box;
    EXPECT_EQ(DrawTextA(dc, text.c_str(), -1, &r, DT_VCENTER), lineHeight);
    EXPECT_EQ(DrawnBounds(Drawn(), kPaper)->top, reference->top);
}

TEST_F(DrawTextTest, TextStaysInsideTheRectangleUnlessNoClip)
{
    const std::string text = "WWWWWWWWWWWWWWWWWWWWWWWW";
    // 50 by 5 pixels, chosen smaller than the text both ways so that there is something to clip.
    const RECT box{10, 10, 60, 15};
    for (UINT format : {UINT{0}, UINT{DT_NOCLIP}}) {
        Clear();
        RECT r = box;
        // An opaque background colours the gaps between strokes as well, so every pixel of the box
        // must differ from the paper and the inside count can be exact: 50 * 5 = 250.
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, RGB(0, 0, 200));
        DrawTextA(dc, text.c_str(), -1, &r, format | DT_SINGLELINE);
        SetBkMode(dc, TRANSPARENT);
        auto pixels = Drawn();
        int outside = 0;
        int inside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const POINT at{x, y};
                if (pixels.At(x, y) == kPaper) continue;
                (PtInRect(&box, at) ? inside : outside)++;
            }
        EXPECT_EQ(inside, (box.right - box.left) * (box.bottom - box.top)) << "format " << format;
        if (format & DT_NOCLIP) {
            EXPECT_GT(outside, 0) << "DT_NOCLIP draws past the rectangle";
        } else {
            EXPECT_EQ(outside, 0) << "drawing is clipped to the rectangle";
        }
    }
}

TEST_F(DrawTextTest, AmpersandUnderlinesTheNextCharacter)
{
    struct Case {
        const char* text;
        UINT format;
        const char* shown;
        int underlined;  // index into shown, or -1
    };
    // The index counts in the shown text, after the prefix is removed: "Pl&ay" shows "Play" with
    // index 2, the 'a'. A doubled '&' shows one and underlines nothing.
    const Case cases[] = {
        {"&Play", 0, "Play", 0},
        {"Pl&ay", 0, "Play", 2},
        {"Save && Quit", 0, "Save & Quit", -1},
        {"Trailing&", 0, "Trailing", -1},
        {"&Play", DT_NOPREFIX, "&Play", -1},
    };
    const int ascent = MetricsOf(dc).tmAscent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Clear();
        TextOutA(dc, 0, 0, c.shown, static_cast<int>(std::string(c.shown).size()));
        const auto plain = Drawn();
        Clear();
        RECT r{0, 0, kWidth, kHeight};
        DrawTextA(dc, c.text, -1, &r, c.format | DT_SINGLELINE);
        const auto got = Drawn();
        if (c.underlined < 0) {
            EXPECT_TRUE(got.pixels == plain.pixels) << "drawn as TextOut draws \"" << c.shown << "\"";
            continue;
        }
        const std::string shown = c.shown;
        // The widths of the text before the character and up to its end give the columns the line
        // should span; for "Pl&ay" these are "Pl" and "Pla".
        const int from = WidthOf(dc, shown.substr(0, c.underlined));
        const int to = WidthOf(dc, shown.substr(0, c.underlined + 1));
        int underline = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Both images hold the same glyphs in the same place, so whatever differs belongs
                // to the underline.
                if (got.At(x, y) == plain.At(x, y)) continue;
                ++underline;
                EXPECT_GE(y, ascent) << "below the baseline";
                // Kerning may move a character by a pixel from where its prefix ends.
                EXPECT_TRUE(x >= from - 1 && x <= to) << "got column " << x << ", want " << from << " to " << to;
            }
        EXPECT_GE(underline, to - from - 1) << "a line under the character";
    }
}

TEST_F(DrawTextTest, CountsAndBadArguments)
{
    RECT r{0, 0, kWidth, kHeight};
    RECT first = r;
    RECT whole = r;
    DrawTextA(dc, "He", -1, &first, DT_CALCRECT | DT_SINGLELINE);
    // A count of 2 must measure "He" alone, whereas -1 above reads up to the terminating null.
    DrawTextA(dc, "Hello", 2, &whole, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(whole.right, first.right) << "the count limits the text";

    HDC stale = CreateCompatibleDC(windowDc);
    DeleteDC(stale);
    // A deleted DC, a missing rectangle and missing text must each give 0, the failure value.
    EXPECT_EQ(DrawTextA(stale, "x", 1, &r, 0), 0);
    EXPECT_EQ(DrawTextA(dc, "x", 1, nullptr, 0), 0);
    EXPECT_EQ(DrawTextA(dc, nullptr, 3, &r, 0), 0);
}

}  // namespace
