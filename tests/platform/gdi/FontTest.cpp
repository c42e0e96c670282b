// Fonts as GDI objects, and the metrics of the faces they map to.
#include "tests/platform/gdi/TextFixture.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using FontTest = GdiTest;

// Creates fonts from LOGFONTs, selects them into DCs and checks handles, live counts and text
// measurements. The tests build their requests here or through CreateFontA and SelectedFont, then
// ask the DC for metrics and widths. Those depend on the installed faces, so they are mostly
// compared with each other or with the requested height. Two tests arm a fault, which the
// fixture's TearDown clears again. Any font a test creates must be gone by then, both its handle
// and its selection in a DC.
LOGFONTA Request(LONG height, const char* face, LONG weight = FW_NORMAL)
{
    // Zeroing everything matters twice: the fields not set here ask for defaults, and the copy
    // below stops one short of the array, so the last byte stays as the terminator.
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

TEST_F(FontTest, FontsAreSelectedDeletedAndDescribedLikeOtherObjects)
{
    const LOGFONTA asked = Request(kDialogFontHeight, kDialogFace, FW_BOLD);
    HFONT font = CreateFontIndirectA(&asked);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));

    LOGFONTA got{};
    // With a null buffer the call returns the size needed instead of copying.
    EXPECT_EQ(GetObjectA(font, 0, nullptr), static_cast<int>(sizeof got));
    EXPECT_EQ(GetObjectA(font, sizeof got - 1, &got), 0) << "a short buffer gets nothing";
    ASSERT_EQ(GetObjectA(font, sizeof got, &got), static_cast<int>(sizeof got));
    // The comparison covers the whole structure, including the bytes after the face name, so
    // nothing may be normalised on the way in or out.
    EXPECT_EQ(std::memcmp(&got, &asked, sizeof got), 0) << "GetObject hands back the LOGFONT as given";

    HDC dc = CreateCompatibleDC(windowDc);
    HGDIOBJ system = SelectObject(dc, font);
    EXPECT_EQ(system, GetStockObject(SYSTEM_FONT)) << "a new DC holds the system font";
    EXPECT_EQ(SelectObject(dc, font), font) << "reselecting returns the font itself";
    // The system font goes back in, so that no DC still holds the font when it is deleted below.
    EXPECT_EQ(SelectObject(dc, system), font);
    EXPECT_EQ(SelectObject(windowDc, font), GetStockObject(SYSTEM_FONT)) << "a window DC takes a font too";
    EXPECT_EQ(SelectObject(windowDc, system), font);
    EXPECT_TRUE(DeleteDC(dc));

    EXPECT_TRUE(DeleteObject(font));
    // A stale handle fails every call, as a deleted object's does.
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_EQ(GetObjectA(font, sizeof got, &got), 0);
    EXPECT_EQ(SelectObject(windowDc, font), nullptr);
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

TEST_F(FontTest, CreateFontFillsTheLogfontAndCutsALongFaceName)
{
    // 40 characters do not fit in lfFaceName, which has LF_FACESIZE = 32 bytes. 31 are kept, plus
    // the terminator.
    const std::string longName(40, 'x');
    HFONT font = CreateFontA(20, 0, 0, 0, FW_NORMAL, TRUE, TRUE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, longName.c_str());
    ASSERT_NE(font, nullptr);
    LOGFONTA got{};
    ASSERT_EQ(GetObjectA(font, sizeof got, &got), static_cast<int>(sizeof got));
    EXPECT_EQ(got.lfHeight, 20);
    EXPECT_EQ(got.lfItalic, 1);
    EXPECT_EQ(got.lfUnderline, 1);
    EXPECT_EQ(got.lfStrikeOut, 0);
    EXPECT_EQ(got.lfOutPrecision, OUT_TT_PRECIS);
    EXPECT_EQ(got.lfQuality, ANTIALIASED_QUALITY);
    EXPECT_EQ(got.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
    EXPECT_EQ(std::string(got.lfFaceName), std::string(LF_FACESIZE - 1, 'x'));
    EXPECT_TRUE(DeleteObject(font));

    // Arming the fault under the other function's name works because CreateFontA makes its font
    // through CreateFontIndirectA.
    plat::ArmFault("CreateFontIndirectA");
    EXPECT_EQ(CreateFontA(10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma"), nullptr);
}

TEST_F(FontTest, StockFontsMeasureAndSurviveDeleteObject)
{
    for (int index : {SYSTEM_FONT, DEFAULT_GUI_FONT}) {
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_NE(stock, nullptr) << index;
        EXPECT_EQ(GetObjectType(stock), static_cast<DWORD>(OBJ_FONT)) << index;
        // Deleting a stock object reports success but does nothing: the same handle comes back and
        // can still be selected and measured.
        EXPECT_TRUE(DeleteObject(stock)) << index;
        EXPECT_EQ(GetStockObject(index), stock) << index;
        HGDIOBJ previous = SelectObject(windowDc, stock);
        ASSERT_NE(previous, nullptr) << index;
        const TEXTMETRICA tm = MetricsOf(windowDc);
        EXPECT_GT(tm.tmHeight, 0) << index;
        SelectObject(windowDc, previous);
    }
    EXPECT_NE(GetStockObject(SYSTEM_FONT), GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTA gui{};
    ASSERT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui), static_cast<int>(sizeof gui));
    // 8 * 96 / 72 is 10.67, rounded to 11. The minus sign makes it an em height.
    EXPECT_EQ(gui.lfHeight, -11) << "8 points at 96 DPI";
}

TEST_F(FontTest, FontsOutliveNeitherTheirHandleNorTheDcsThatHeldThem)
{
    const int before = plat::LiveObjectCount(plat::ObjectKind::Font);
    HDC dc = CreateCompatibleDC(windowDc);
    for (int i = 0; i < 10; ++i) {
        // The heights run from -8 to -17, so each round asks for a different font.
        const LOGFONTA asked = Request(-8 - i, kDialogFace);
        HFONT font = CreateFontIndirectA(&asked);
        // Selecting the new font makes the DC let go of the one before, whose handle is already
        // deleted. That last reference was what kept it alive.
        ASSERT_NE(SelectObject(dc, font), nullptr);
        EXPECT_GT(WidthOf(dc, "text"), 0);
        // Deleted while selected: the DC keeps drawing with it until it lets go.
        EXPECT_TRUE(DeleteObject(font));
        EXPECT_GT(WidthOf(dc, "text"), 0);
    }
    EXPECT_EQ(plat::LiveObjectCount(plat::ObjectKind::Font), before + 1) << "the DC holds the last one";
    EXPECT_TRUE(DeleteDC(dc));
    // Deleting the DC drops the tenth font, the only one left, and the count is back where it
    // began.
    EXPECT_EQ(plat::LiveObjectCount(plat::ObjectKind::Font), before);
}

TEST_F(FontTest, MetricsAreConsistentForEveryKindOfRequest)
{
    struct Case {
        LONG height;
        const char* face;
        LONG weight;
    };
    const Case cases[] = {
        {kDialogFontHeight, kDialogFace, FW_NORMAL},
        {kDialogFontHeight, kDialogFace, FW_BOLD},
        {-16, "Tahoma", FW_NORMAL},
        {20, "Arial", FW_NORMAL},  // a cell height
        {13, kDialogFace, FW_SEMIBOLD},
        {0, "", FW_DONTCARE},  // a default size and face
        {-24, "Courier New", FW_NORMAL},
        {-11, "No Such Family Anywhere", FW_NORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.face << " " << c.height << " weight " << c.weight);
        SelectedFont font(windowDc, c.height, c.face, c.weight);
        ASSERT_TRUE(font.Ok());
        const TEXTMETRICA tm = MetricsOf(windowDc);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << "got " << tm.tmHeight << ", want ascent "
                                                           << tm.tmAscent << " + descent " << tm.tmDescent;
        EXPECT_GT(tm.tmAscent, tm.tmDescent);
        EXPECT_GT(tm.tmDescent, 0);
        EXPECT_GE(tm.tmInternalLeading, 0);
        EXPECT_GT(tm.tmAveCharWidth, 0);
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        // The sign chooses what the height means. For -16 the cell less its internal leading must
        // be 16, for 20 the whole cell must be 20, and for 0 the em falls back to 11.
        if (c.height < 0) {
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height) << "a negative height is the em height";
        } else if (c.height > 0) {
            EXPECT_EQ(tm.tmHeight, c.height) << "a positive height is the cell height";
        } else {
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11) << "the default size is 8 points";
        }
        // FW_DONTCARE is 0, so the default request belongs with the regular weights.
        if (c.weight >= FW_SEMIBOLD) {
            EXPECT_GE(tm.tmWeight, FW_SEMIBOLD) << "a bold face for 600 and up";
        } else {
            EXPECT_LT(tm.tmWeight, FW_SEMIBOLD);
        }

        // Starting from -1 shows that the call really writes both fields, even for no characters.
        SIZE empty{-1, -1};
        ASSERT_TRUE(GetTextExtentPoint32A(windowDc, "", 0, &empty));
        EXPECT_EQ(empty.cx, 0);
        EXPECT_EQ(empty.cy, tm.tmHeight) << "the extent is always a line high";
        int previous = 0;
        // Each string extends the one before it, so its width must grow strictly, also where a
        // space is added.
        for (const char* text : {"i", "iM", "iMa", "iMa W", "iMa Wide line of text"}) {
            const int width = WidthOf(windowDc, text);
            EXPECT_GT(width, previous) << "got " << width << " for \"" << text << "\", want more than " << previous;
            previous = width;
        }
    }
}

// Compares the same text in three fonts, each selected in a block of its own so that the next
// starts from a DC without it.
TEST_F(FontTest, BiggerAndBolderFontsAreBiggerAndBolder)
{
    const std::string text = "Animated GIF";
    int regular = 0;
    int regularHeight = 0;
    {
        SelectedFont font(windowDc, kDialogFontHeight, kDialogFace);
        regular = WidthOf(windowDc, text);
        regularHeight = MetricsOf(windowDc).tmHeight;
    }
    {
        SelectedFont font(windowDc, kDialogFontHeight, kDialogFace, FW_BOLD);
        EXPECT_GT(WidthOf(windowDc, text), regular) << "bold glyphs are wider";
    }
    {
        SelectedFont font(windowDc, 2 * kDialogFontHeight, kDialogFace);
        // Twice the height should give about twice the size. Asking for more than one and a half
        // times leaves room for rounding to whole pixels.
        EXPECT_GT(WidthOf(windowDc, text), regular * 3 / 2);
        EXPECT_GT(MetricsOf(windowDc).tmHeight, regularHeight * 3 / 2);
    }
}

TEST_F(FontTest, WithoutFontconfigsAnswerTheFaceIsDejaVuSans)
{
    const std::string text = "Fallback face";
    int sans = 0;
    int serif = 0;
    {
        SelectedFont font(windowDc, -17, "DejaVu Sans");
        sans = WidthOf(windowDc, text);
    }
    {
        SelectedFont font(windowDc, -17, "DejaVu Serif");
        serif = WidthOf(windowDc, text);
    }
    // If both faces gave the same width, the final comparison would pass without proving any
    // fallback.
    ASSERT_NE(serif, sans) << "the two faces must be told apart by width";

    // The matcher is asked when a font is first used, so the font is new.
    plat::ArmFault("FontMatcher::Match");
    // Asks for the serif face again, now with the matcher failing. The sans width shows that the
    // fallback was used and not the face found earlier.
    SelectedFont font(windowDc, -17, "DejaVu Serif");
    ASSERT_TRUE(font.Ok());
    EXPECT_EQ(WidthOf(windowDc, text), sans) << "got the width of some other face, want DejaVu Sans's";
}

TEST_F(FontTest, TheDialogFontsMetrics)
{
    // The dialog manager uses fixed base units of 6 x 13 for this font; these are the real
    // metrics, reported for comparison, and only checked for being of that order.
    SelectedFont font(windowDc, kDialogFontHeight, kDialogFace);
    ASSERT_TRUE(font.Ok());
    const TEXTMETRICA tm = MetricsOf(windowDc);
    // Recorded properties go into the test report, so the real metrics can be looked up there even
    // when the test passes.
    RecordProperty("tmAveCharWidth", static_cast<int>(tm.tmAveCharWidth));
    RecordProperty("tmHeight", static_cast<int>(tm.tmHeight));
    std::printf("8-point %s: tmAveCharWidth %d, tmHeight %d (ascent %d, descent %d)\n", kDialogFace,
                static_cast<int>(tm.tmAveCharWidth), static_cast<int>(tm.tmHeight), static_cast<int>(tm.tmAscent),
                static_cast<int>(tm.tmDescent));
    // The bounds lie around the fixed base units: 12 to 15 for the height of 13, 4 to 8 for the
    // width of 6.
    EXPECT_GE(tm.tmHeight, 12);
    EXPECT_LE(tm.tmHeight, 15);
    EXPECT_GE(tm.tmAveCharWidth, 4);
    EXPECT_LE(tm.tmAveCharWidth, 8);
}

}  // namespace
