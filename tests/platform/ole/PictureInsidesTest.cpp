// The stand-in's picture factory, Linux only: what a picture cut short holds and draws,
// pictures of one colour table share their palette, and the service fails on demand (PictureServiceTest.cpp has what both sides share).
#include "platform/codecs/GifDecoder.h"
#include "platform/core/FaultInjection.h"
#include "platform/gdi/LogicalDpi.h"
#include "platform/ole/PictureFactory.h"
#include "tests/platform/ole/PictureFixture.h"

namespace {

using namespace picturetest;

class PictureInsides : public PictureService {
protected:
    void SetUp() override { plat::ClearFaults(); }
    void TearDown() override
    {
        plat::ClearFaults();
        PictureService::TearDown();
    }
};

TEST_F(PictureInsides, AFailingServiceReturnsItsFailureAndNoPicture)
{
    plat::ArmFault("OleLoadPicture");
    LoadResult r = Load(Gif(2, 1, {0, 1}));
    EXPECT_EQ(r.hr, E_FAIL);
    EXPECT_EQ(r.picture, nullptr);
}

TEST_F(PictureInsides, APictureCutShortHoldsNoMoreThanFourBytesAPixel)
{
    // One pixel wide and cut after its first pixel: what it keeps of each row must not pass the
    // 4 bytes a pixel a picture is charged against a budget (found by fuzzing the load).
    for (int height : {20000, 65535}) {
        fixture::GifBuilder gif;
        gif.Screen(1, static_cast<std::uint16_t>(height)).GlobalTable(FourColours());
        gif.Image({.width = 1,
                   .height = static_cast<std::uint16_t>(height),
                   .minCodeSize = 2,
                   .rawData = std::vector<std::uint8_t>{0x4C, 0x01}});  // clear, index 1, end
        plat::ole::Picture* picture = plat::ole::CreatePictureFromBytes(gif.Build());
        ASSERT_NE(picture, nullptr);
        EXPECT_LE(picture->ImageBytes(), 4u * static_cast<std::size_t>(height)) << height << " rows";
        picture->Release();
    }
}

TEST_F(PictureInsides, PicturesOfTheSameColoursShareOnePalette)
{
    // Frames of one animation carry the same table: the second costs its pixels only.
    auto frame = Gif(8, 8, std::vector<std::uint8_t>(64, 2));
    plat::ole::Picture* first = plat::ole::CreatePictureFromBytes(frame);
    ASSERT_NE(first, nullptr);
    const std::size_t alone = first->ImageBytes();
    plat::ole::Picture* second = plat::ole::CreatePictureFromBytes(frame);
    ASSERT_NE(second, nullptr);
    EXPECT_LT(first->ImageBytes() + second->ImageBytes(), 2 * alone) << "the palette is counted once between them";

    // Still rendered each through its own colours.
    SurfaceDc s(8, 8, kGrey);
    EXPECT_EQ(RenderWhole(second, s.dc, 0, 0, 8, 8), S_OK);
    EXPECT_EQ(s.At(7, 7), kBlue);
    first->Release();
    EXPECT_EQ(RenderWhole(second, s.dc, 0, 0, 8, 8), S_OK) << "the shared palette outlives the first picture";
    second->Release();
}

TEST_F(PictureInsides, ColourTablesAskedForInTurnGiveEachItsOwnColours)
{
    // Frames come with one table, another, the first again; a table of the same bytes with a
    // larger code size has more (black) entries; the same colours written as a shorter table
    // with a code size that pads it are the same palette.
    const fixture::Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255}, black{0, 0, 0};
    struct Case {
        std::vector<fixture::Rgb> table;
        int minCodeSize;
        std::vector<COLORREF> drawn;  // of the pixels 0 to 3
    };
    const Case cases[] = {
        {{red, green, blue, white}, 2, {kRed, kGreen, kBlue, kWhite}},
        {{red, green, white, white}, 2, {kRed, kGreen, kWhite, kWhite}},
        {{red, green, blue, white}, 2, {kRed, kGreen, kBlue, kWhite}},
        {{red, green}, 2, {kRed, kGreen, 0, 0}},
        {{red, green}, 3, {kRed, kGreen, 0, 0}},
        {{red, green, black, black}, 2, {kRed, kGreen, 0, 0}},
        {{red, green, blue, white}, 2, {kRed, kGreen, kBlue, kWhite}},
    };
    std::vector<plat::ole::Picture*> made;
    for (const Case& c : cases) {
        fixture::GifBuilder gif;
        gif.Screen(4, 1).GlobalTable(c.table);
        fixture::ImageSpec image = fixture::SolidImage(0, 0, 4, 1);
        image.pixels = {0, 1, 2, 3};
        image.minCodeSize = c.minCodeSize;
        gif.Image(image);
        made.push_back(plat::ole::CreatePictureFromBytes(gif.Build()));
        ASSERT_NE(made.back(), nullptr);
        SurfaceDc s(4, 1, kGrey);
        EXPECT_EQ(RenderWhole(made.back(), s.dc, 0, 0, 4, 1), S_OK);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(s.At(x, 0), c.drawn[x]) << "picture " << made.size() << ", pixel " << x;
    }
    // Sharing shows in what each picture is charged for its palette: a share of it.
    const auto charged = [&](std::size_t i) { return made[i]->ImageBytes(); };
    EXPECT_EQ(charged(0), charged(2)) << "one palette, held by three";
    EXPECT_LT(charged(0), charged(1)) << "the second table's palette is its own";
    EXPECT_LT(charged(3), charged(4)) << "eight entries are not four";
    EXPECT_EQ(charged(3), charged(5)) << "a table padded by its code size is the same palette";
    for (plat::ole::Picture* p : made) p->Release();
}

TEST_F(PictureInsides, MoreColourTablesInTurnThanAreKeptAtHandEachGiveTheirOwnColours)
{
    // Six tables, each with one colour that the others lack, asked for in turn twice over:
    // more than the few palettes kept from one load to the next, so some come back from the
    // ones kept, some are made again, and none may come back as another's.
    constexpr int kTables = 6;
    const auto colourOf = [](int t) { return fixture::Rgb{static_cast<std::uint8_t>(40 * t + 10), 0, 255}; };
    for (int round = 0; round < 2; ++round)
        for (int t = 0; t < kTables; ++t) {
            fixture::GifBuilder gif;
            gif.Screen(2, 1).GlobalTable({{255, 255, 255}, colourOf(t)});
            fixture::ImageSpec image = fixture::SolidImage(0, 0, 2, 1);
            image.pixels = {0, 1};
            gif.Image(image);
            plat::ole::Picture* picture = plat::ole::CreatePictureFromBytes(gif.Build());
            ASSERT_NE(picture, nullptr);
            SurfaceDc s(2, 1, kGrey);
            EXPECT_EQ(RenderWhole(picture, s.dc, 0, 0, 2, 1), S_OK);
            EXPECT_EQ(s.At(0, 0), kWhite) << "round " << round << ", table " << t;
            EXPECT_EQ(s.At(1, 0), RGB(40 * t + 10, 0, 255)) << "round " << round << ", table " << t;
            picture->Release();
        }
}

TEST_F(PictureInsides, ASizeInHimetricIsMulDivsAtEveryLogicalDpi)
{
    for (int dpi : {96, 120, 144, 72, 7, 1}) {
        plat::gdi::SetLogicalDpi(dpi);
        for (int width : {1, 3, 37, 127, 1000, 65535}) {
            plat::ole::Picture* picture = plat::ole::CreatePictureFromBytes(Gif(width, 1, std::vector<std::uint8_t>(width, 1)));
            ASSERT_NE(picture, nullptr);
            OLE_XSIZE_HIMETRIC w = 0;
            picture->get_Width(&w);
            EXPECT_EQ(w, MulDiv(width, 2540, dpi)) << width << " pixels at " << dpi << " dpi";
            picture->Release();
        }
    }
    plat::gdi::SetLogicalDpi(plat::gdi::kDefaultDpi);
}

TEST_F(PictureInsides, APictureKeepsTheSizeOfTheDpiItWasMadeAtAndStillDrawsWhole)
{
    // Made at 120 dpi and measured and drawn at 96: the size is the one it was made with, and
    // a render of that whole size covers all of its pixels, neither more nor fewer.
    plat::gdi::SetLogicalDpi(120);
    plat::ole::Picture* picture = plat::ole::CreatePictureFromBytes(Gif(4, 1, {0, 1, 2, 3}));
    plat::gdi::SetLogicalDpi(plat::gdi::kDefaultDpi);
    ASSERT_NE(picture, nullptr);
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    EXPECT_EQ(w, MulDiv(4, 2540, 120));
    EXPECT_EQ(h, MulDiv(1, 2540, 120));
    SurfaceDc s(4, 1, kGrey);
    EXPECT_EQ(RenderWhole(picture, s.dc, 0, 0, 4, 1), S_OK);
    const COLORREF colours[] = {kRed, kGreen, kBlue, kWhite};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(s.At(x, 0), colours[x]) << "pixel " << x;
    picture->Release();
}

TEST_F(PictureInsides, PicturesSharingAPaletteKeepEachTheirOwnTransparentColour)
{
    // One table, pictures opaque and transparent at index 1 and at index 2, and at an index
    // past the table, which no pixel holds. Each leaves exactly its own index's pixels as they
    // were, whichever was made first.
    const std::vector<std::uint8_t> pixels = {0, 1, 2, 3, 3, 2, 1, 0};
    const std::optional<std::uint8_t> transparent[] = {std::nullopt, 1, 2, 1, 200};
    std::vector<plat::ole::Picture*> made;
    for (auto index : transparent) made.push_back(plat::ole::CreatePictureFromBytes(Gif(8, 1, pixels, index)));
    const COLORREF colours[] = {kRed, kGreen, kBlue, kWhite};
    for (std::size_t i = 0; i < made.size(); ++i) {
        ASSERT_NE(made[i], nullptr);
        SurfaceDc s(8, 1, kGrey);
        EXPECT_EQ(RenderWhole(made[i], s.dc, 0, 0, 8, 1), S_OK);
        for (int x = 0; x < 8; ++x) {
            const bool kept = transparent[i] && pixels[x] == *transparent[i];
            EXPECT_EQ(s.At(x, 0), kept ? kGrey : colours[pixels[x]]) << "picture " << i << ", pixel " << x;
        }
    }
    for (plat::ole::Picture* p : made) p->Release();
}

TEST_F(PictureInsides, AnImageCutShortDrawsOnlyWhatWasDecoded)
{
    // Every index is 1 to 3, never the 0 that fills the undecoded part: a render that drew
    // past a row's decoded pixels would paint red. An odd size puts the rows' counts after
    // indices of no round length; the interlaced image decodes rows out of order.
    constexpr int kWidth = 5, kHeight = 9;
    std::vector<std::uint8_t> pixels(kWidth * kHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(1 + i % 3);
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "progressive");
        fixture::GifBuilder gif;
        gif.Screen(kWidth, kHeight).GlobalTable(FourColours());
        fixture::ImageSpec image = fixture::SolidImage(0, 0, kWidth, kHeight);
        image.pixels = pixels;
        image.interlaced = interlaced;
        image.subBlockSize = 4;
        gif.Image(image);
        std::vector<std::uint8_t> cut = gif.Build();
        cut.resize(cut.size() - 10);  // the last sub-blocks and the trailer gone

        plat::codecs::IndexedImage reference;
        ASSERT_TRUE(plat::codecs::DecodeGif(cut, reference));
        ASSERT_FALSE(reference.rowDecoded.empty()) << "the fixture must stop early";
        LoadResult r = Load(cut);
        ASSERT_EQ(r.hr, S_OK);
        DWORD attributes = 0;
        EXPECT_EQ(r.picture->get_Attributes(&attributes), S_OK);
        EXPECT_EQ(attributes & PICTURE_TRANSPARENT, static_cast<DWORD>(PICTURE_TRANSPARENT));
        SurfaceDc s(kWidth, kHeight, kGrey);
        EXPECT_EQ(RenderWhole(r.picture, s.dc, 0, 0, kWidth, kHeight), S_OK);
        const COLORREF colours[] = {kRed, kGreen, kBlue, kWhite};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                EXPECT_EQ(s.At(x, y), reference.PixelDecoded(x, y) ? colours[pixels[y * kWidth + x]] : kGrey)
                    << "pixel " << x << ", " << y;
        r.picture->Release();
    }
}

}  // namespace
