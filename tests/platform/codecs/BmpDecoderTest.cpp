/*
 * Feeds BMP files to DecodeBmp and compares the size, pixels and alpha flag that come back, or
 * expects a refusal. One file is spelled out byte by byte; the others are described by a DibSpec
 * that BuildBmp turns into bytes. Expected pictures are mostly rows of letters, top row first,
 * which Pixels looks up in kColors, while the file data runs bottom row first unless the height is
 * negative. The later tests cover headers that must be refused, allocations made before a refusal,
 * and files handed to SweepDamage together with the decoder.
 */
#include "tests/platform/codecs/AllocationProbe.h"
#include "tests/platform/codecs/TestImages.h"

#include "platform/codecs/BmpDecoder.h"

#include <gtest/gtest.h>

namespace {

using namespace imagetest;
using plat::codecs::DecodeBmp;
using plat::codecs::DecodeDib;
using plat::codecs::RgbaImage;

// Values are 0xAARRGGBB, so '.' (transparent) and 'K' (opaque black) differ only in alpha. The
// palettes in the specs below carry no alpha: 0xFF0000 there is expected back as 'R', 0xFFFF0000.
const std::map<char, std::uint32_t> kColors{
    {'R', 0xFFFF0000}, {'G', 0xFF00FF00}, {'B', 0xFF0000FF}, {'W', 0xFFFFFFFF}, {'K', 0xFF000000}, {'.', 0x00000000},
};

constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

// Written without BuildBmp, so a mistake in that helper cannot hide one in the decoder.
TEST(BmpDecoder, DecodesAFileWrittenByHand)
{
    // The sizes add up as 14 + 40 + 16 = 70. A row of two pixels takes 6 bytes and is padded to a
    // multiple of four, so 8, and two rows make the 16.
    const Bytes file{
        // file header: "BM", file size 70, reserved, pixels at offset 54
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
        // info header: 40 bytes, 2 x 2 (bottom-up), 1 plane, 24 bits, BI_RGB, 16 bytes of
        // pixels, 2835 pixels a metre both ways, no colour table
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0,
        0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        // bottom row: blue, green (each B, G, R), two bytes of padding
        0xFF, 0, 0, 0, 0xFF, 0, 0, 0,
        // top row: red, white
        0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0,
    };
    std::optional<RgbaImage> image = DecodeBmp(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->pixels, Pixels({"RW", "BG"}, kColors));
    EXPECT_FALSE(image->hasAlpha);

    // Without the file header there is no bfOffBits, so the start of the pixels has to follow from
    // the info header itself.
    std::optional<RgbaImage> bare = DecodeDib(std::span(file).subspan(14));
    ASSERT_TRUE(bare) << "the same DIB without its file header";
    EXPECT_EQ(bare->pixels, image->pixels);
}

struct BmpCase {
    const char* name;
    DibSpec shape;
    std::vector<std::uint32_t> expected;  // top row first
    // Handed to BuildBmp beside the shape; only the 24-bit case sets it, to 6, so that pixels
    // assumed to follow the header directly would come out wrong.
    std::size_t gap = 0;
};

TEST(BmpDecoder, DecodesEachLayout)
{
    // Narrow channels are expected to stretch over 0 to 255: in the 5-6-5 case 0x8410 holds 16,
    // 32, 16 and becomes 0x84, 0x82, 0x84, where a bare shift would give 0x80. In the RLE8 case
    // the first run fills x 0 and 1 of the bottom row, the absolute run puts 2 and 0 at x 2 and 3
    // and loses its third pixel, and after the end of line the delta moves from x 0 of the middle
    // row to x 1 of the top row. A pixel with zero alpha keeps its colour, as 0x0000FF00 shows.
    const std::vector<BmpCase> cases{
        {"1 bit: rows cross a byte and are padded",
         {.width = 9, .height = 2, .bitCount = 1, .palette = {0xFF0000, 0x0000FF},
          .bits = {0xAA, 0x80, 0, 0, /* top */ 0x55, 0x00, 0, 0}},
         Pixels({"RBRBRBRBR", "BRBRBRBRB"}, kColors)},
        {"4 bits: the table holds clrUsed entries, and an index past it is black",
         {.width = 3, .height = 2, .bitCount = 4, .colorsUsed = 3, .palette = {0xFF0000, 0x00FF00, 0x0000FF},
          .bits = {0x01, 0x20, 0, 0, /* top */ 0x25, 0x10, 0, 0}},
         Pixels({"BKG", "RGB"}, kColors)},
        {"8 bits, top-down",
         {.width = 2, .height = -2, .bitCount = 8, .colorsUsed = 4, .palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
          .bits = {0, 1, 0, 0, /* second row */ 2, 3, 0, 0}},
         Pixels({"RG", "BW"}, kColors)},
        {"16 bits plain are 5-5-5 with the top bit unused",
         {.width = 3, .height = 1, .bitCount = 16, .bits = {0x00, 0x7C, 0x1F, 0x80, 0x21, 0x04, 0, 0}},
         {0xFFFF0000, 0xFF0000FF, 0xFF080808}},
        {"16 bits 5-6-5 with the masks after a 40-byte header",
         {.width = 2, .height = 2, .bitCount = 16, .compression = kBiBitfields, .masks = {0xF800, 0x07E0, 0x001F},
          .bits = {0x1F, 0x00, 0x10, 0x84, /* top */ 0x00, 0xF8, 0xE0, 0x07}},
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF848284}},
        {"16 bits 1-5-5-5 with an alpha bit in a V4 header",
         {.headerSize = 108, .width = 2, .height = 1, .bitCount = 16, .compression = kBiBitfields,
          .masks = {0x7C00, 0x03E0, 0x001F, 0x8000}, .bits = {0x00, 0xFC, 0x1F, 0x00}},
         {0xFFFF0000, 0x000000FF}},
        {"24 bits: rows padded, pixels where bfOffBits says after a gap",
         {.width = 3, .height = 1, .bitCount = 24, .bits = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0}},
         Pixels({"BGR"}, kColors), 6},
        {"32 bits plain: the fourth byte is no alpha",
         {.width = 2, .height = 1, .bitCount = 32, .bits = {0, 0, 0xFF, 0x00, 0xFF, 0, 0, 0x80}},
         Pixels({"RB"}, kColors)},
        {"32 bits with an alpha mask in a V5 header",
         {.headerSize = 124, .width = 2, .height = 1, .bitCount = 32, .compression = kBiBitfields,
          .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, .bits = {0, 0, 0xFF, 0x80, 0, 0xFF, 0, 0}},
         {0x80FF0000, 0x0000FF00}},
        {"32 bits with an alpha mask but zero alpha everywhere is opaque",
         {.headerSize = 108, .width = 2, .height = 1, .bitCount = 32, .compression = kBiBitfields,
          .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, .bits = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0}},
         Pixels({"RG"}, kColors)},
        {"8 bits with fewer colours stored than declared, as bfOffBits shows",
         {.width = 2, .height = 1, .bitCount = 8, .palette = {0x00FF00, 0xFF0000}, .bits = {1, 0, 0, 0}},
         Pixels({"RG"}, kColors)},
        {"core header with three-byte colour table entries",
         {.headerSize = 12, .width = 2, .height = 1, .bitCount = 1, .palette = {0xFF0000, 0x00FF00}, .bits = {0x40, 0, 0, 0}},
         Pixels({"RG"}, kColors)},
        {"RLE8: runs, an absolute run clipped at the edge, a delta; skipped pixels transparent",
         {.width = 4, .height = 3, .bitCount = 8, .compression = kBiRle8, .palette = {0xFF0000, 0x00FF00, 0x0000FF},
          .bits = {
              0x02, 0x01,                          // two pixels of index 1
              0x00, 0x03, 0x02, 0x00, 0x01, 0x00,  // absolute: 2, 0, 1 (past the edge), pad byte
              0x00, 0x00,                          // end of line
              0x00, 0x02, 0x01, 0x01,              // delta: right 1, up 1 (to the top row)
              0x01, 0x02,                          // one pixel of index 2
              0x00, 0x01,                          // end of bitmap
          }},
         Pixels({".B..", "....", "GGBR"}, kColors)},
        {"RLE8 data that stops without an end of bitmap",
         {.width = 2, .height = 2, .bitCount = 8, .compression = kBiRle8, .palette = {0xFF0000}, .bits = {0x02, 0x00}},
         Pixels({"..", "RR"}, kColors)},
        {"RLE4: runs alternate two indices, an odd absolute run is padded to a word",
         {.width = 6, .height = 2, .bitCount = 4, .compression = kBiRle4,
          .palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000},
          .bits = {
              0x06, 0x12,                          // six pixels: 1, 2, 1, 2, 1, 2
              0x00, 0x00,                          // end of line
              0x00, 0x05, 0x21, 0x03, 0x40, 0x00,  // absolute: 2, 1, 0, 3, 4 in three bytes, pad byte
              0x01, 0x30,                          // one pixel of index 3
              0x00, 0x01,                          // end of bitmap
          }},
         Pixels({"BGRWKW", "GBGBGB"}, kColors)},
    };
    for (const BmpCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<RgbaImage> image = DecodeBmp(BuildBmp(c.shape, c.gap));
        // A failed decode ends the whole test, as the lines below read the image; the cases after
        // it do not run.
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.shape.width);
        // A negative height only marks the rows as top-down; the decoded image reports it as
        // positive.
        EXPECT_EQ(image->height, std::abs(c.shape.height));
        EXPECT_EQ(image->pixels, c.expected);
        // The flag is derived from the expected pixels: one alpha other than 0xFF sets it. So RLE
        // pictures with skipped pixels must report alpha, and the picture whose alpha bytes are
        // all zero must not.
        bool translucent = std::any_of(c.expected.begin(), c.expected.end(), [](std::uint32_t p) { return p >> 24 != 0xFF; });
        EXPECT_EQ(image->hasAlpha, translucent);
    }
}

TEST(BmpDecoder, AcceptsALastRowWithoutItsPadding)
{
    // One 24-bit pixel takes 3 bytes and pads to 4, so two full rows would be 8 bytes and these
    // are 7. The row cut short is the top one, which is stored last.
    DibSpec shape{.width = 1, .height = 2, .bitCount = 24, .bits = {0, 0, 0xFF, 0, /* top, unpadded */ 0xFF, 0, 0}};
    std::optional<RgbaImage> image = DecodeBmp(BuildBmp(shape));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, Pixels({"B", "R"}, kColors));
}

TEST(BmpDecoder, RefusesWhatItCannotRead)
{
    // Two rows of 8 bytes each, which is why cutting the data to 8 bytes below loses exactly one
    // row.
    const DibSpec base{.width = 2, .height = 2, .bitCount = 24, .bits = Bytes(16, 0x40)};
    struct Case {
        const char* name;
        std::function<void(DibSpec&)> change;
    };
    // Where a change needs others to make sense, they come with it: top-down RLE4 also gets 4 bits
    // and a palette, so that the depth is not what gets it refused.
    const std::vector<Case> cases{
        {"an OS/2 2.x header", [](DibSpec& s) { s.headerSize = 64; }},
        {"zero width", [](DibSpec& s) { s.width = 0; }},
        {"negative width", [](DibSpec& s) { s.width = -2; }},
        {"zero height", [](DibSpec& s) { s.height = 0; }},
        {"7 bits a pixel", [](DibSpec& s) { s.bitCount = 7; }},
        {"RLE8 at 24 bits", [](DibSpec& s) { s.compression = kBiRle8; }},
        {"RLE4 top-down", [](DibSpec& s) { s.bitCount = 4; s.compression = kBiRle4; s.height = -2; s.palette = {0}; }},
        {"bit fields at 24 bits", [](DibSpec& s) { s.compression = kBiBitfields; s.masks = {0xFF0000, 0xFF00, 0xFF}; }},
        {"embedded JPEG", [](DibSpec& s) { s.compression = 4; }},
        {"a colour table cut off", [](DibSpec& s) { s.bitCount = 8; s.palette = {0, 0}; s.bits.clear(); }},
        {"a pixel row missing", [](DibSpec& s) { s.bits.resize(8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one change from leaking into the next.
        DibSpec shape = base;
        c.change(shape);
        EXPECT_FALSE(DecodeBmp(BuildBmp(shape)));
    }
    Bytes good = BuildBmp(base);
    // Runs before the signature is spoiled below, so that the missing info header is what gets
    // this refused.
    EXPECT_FALSE(DecodeBmp(std::span(good).first(14))) << "file header alone";
    good[1] = 'A';
    EXPECT_FALSE(DecodeBmp(good)) << "not BM";
}

TEST(BmpDecoder, RefusesOversizePicturesBeforeAllocating)
{
    // Heights are signed as in the file. INT32_MIN has no positive counterpart in 32 bits, so
    // simply negating it to get the row count would overflow. The 48 MB of the last size are 4096
    // x 3 bytes a row, times 4096 rows.
    struct Case {
        std::int32_t width;
        std::int32_t height;
    };
    // The last is within the limits, but its 48 MB of rows are missing.
    for (Case c : {Case{70000, 1000}, Case{1000, -70000}, Case{16384, 16384}, Case{8, INT32_MIN}, Case{4096, 4096}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Bytes file = BuildBmp({.width = c.width, .height = c.height, .bitCount = 24, .bits = Bytes(64, 0)});
        // Reset only after the file is built, so that the builder's own allocations do not count.
        ResetLargestAllocation();
        EXPECT_FALSE(DecodeBmp(file));
        // Even the smallest of these pictures, 4096 x 4096, would take 64 MB at four bytes a
        // pixel, so a pixel buffer cannot slip under this bound.
        EXPECT_LT(LargestAllocation(), 4096u);
    }
}

TEST(BmpDecoder, SurvivesTruncationAndDamage)
{
    // Four files stand for the paths where data steers the decoder: a colour table shorter than
    // the depth allows, with an index past its end; then RLE8, RLE4 and channel masks.
    SweepDamage(BuildBmp({.width = 3, .height = 2, .bitCount = 4, .colorsUsed = 3, .palette = {1, 2, 3},
                          .bits = {0x01, 0x20, 0, 0, 0x25, 0x10, 0, 0}}),
                DecodeBmp);
    // The same stream as the RLE8 case above, so damage can fall on run lengths, the absolute
    // count and the delta's steps.
    SweepDamage(BuildBmp({.width = 4, .height = 3, .bitCount = 8, .compression = kBiRle8, .palette = {1, 2, 3},
                          .bits = {0x02, 0x01, 0x00, 0x03, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x01,
                                   0x01, 0x01, 0x02, 0x00, 0x01}}),
                DecodeBmp);
    // An absolute run of five and a run of one fill the single row of six exactly, so a raised
    // count runs past the edge.
    SweepDamage(BuildBmp({.width = 6, .height = 1, .bitCount = 4, .compression = kBiRle4, .palette = {1, 2, 3, 4, 5},
                          .bits = {0x00, 0x05, 0x21, 0x03, 0x40, 0x00, 0x01, 0x30, 0x00, 0x01}}),
                DecodeBmp);
    // Here the masks in the V5 header can be damaged too, which changes where each channel is
    // taken from.
    SweepDamage(BuildBmp({.headerSize = 124, .width = 2, .height = 1, .bitCount = 32, .compression = kBiBitfields,
                          .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, .bits = {0, 0, 0xFF, 0x80, 0, 0xFF, 0, 0}}),
                DecodeBmp);
}

}  // namespace
