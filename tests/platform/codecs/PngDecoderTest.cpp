/*
 * Checks the PNG decoder on pictures written by libpng through WritePng, and on header-only files
 * made by PngHeaderOnly. PNG is lossless, so pixels are compared exactly, as 0xAARRGGBB with the
 * top row first. The tests cover the conversion of colour types and bit depths, interlacing,
 * damaged streams and sizes that must be turned down before memory is taken for them.
 */
#include "tests/platform/codecs/AllocationProbe.h"
#include "tests/platform/codecs/TestImages.h"

#include "platform/codecs/PngDecoder.h"

#include <gtest/gtest.h>
#include <png.h>

namespace {

using namespace imagetest;
using plat::codecs::DecodePng;
using plat::codecs::RgbaImage;

struct PngCase {
    const char* name;
    PngSpec shape;
    std::vector<std::uint32_t> expected;
};

TEST(PngDecoder, ConvertsEveryColourTypeToRgba)
{
    // Rows are given packed as PNG stores them. At 1 bit, 0xA0 starts 1 0 1, hence white, black,
    // white. At 2 bits, 0x1B is 00 01 10 11, so the four pixels use palette entries 0 to 3;
    // paletteAlpha covers the first two, and the others stay opaque. A pixel that matches the
    // transparent colour keeps its colour and gets alpha 0, while 0x31 in place of 0x30 no longer
    // matches.
    const std::vector<PngCase> cases{
        {"RGBA, 8 bits", {.width = 2, .colorType = PNG_COLOR_TYPE_RGBA, .rows = {0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB, 0xCC, 0xFF}},
         {0x44112233, 0xFFAABBCC}},
        {"RGB, 8 bits", {.width = 2, .colorType = PNG_COLOR_TYPE_RGB, .rows = {1, 2, 3, 4, 5, 6}},
         {0xFF010203, 0xFF040506}},
        {"gray, 1 bit", {.width = 3, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 1, .rows = {0xA0}},
         {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
        {"gray, 16 bits", {.width = 3, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 16, .rows = {0xFF, 0xFF, 0, 0, 0x80, 0x80}},
         {0xFFFFFFFF, 0xFF000000, 0xFF808080}},
        {"gray and alpha", {.colorType = PNG_COLOR_TYPE_GRAY_ALPHA, .rows = {0x40, 0x80}}, {0x80404040}},
        {"palette, 2 bits, with tRNS",
         {.width = 4, .colorType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 2, .rows = {0x1B},
          .palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, .paletteAlpha = {0x00, 0x80}},
         {0x00FF0000, 0x8000FF00, 0xFF0000FF, 0xFFFFFFFF}},
        {"RGB with a transparent colour",
         {.width = 2, .colorType = PNG_COLOR_TYPE_RGB, .rows = {0x10, 0x20, 0x30, 0x10, 0x20, 0x31},
          .transparentRgb = std::array<std::uint16_t, 3>{0x10, 0x20, 0x30}},
         {0x00102030, 0xFF102031}},
        {"gray with a transparent level",
         {.width = 2, .colorType = PNG_COLOR_TYPE_GRAY, .rows = {0x40, 0x41}, .transparentGray = 0x40},
         {0x00404040, 0xFF414141}},
        {"RGBA, 16 bits", {.colorType = PNG_COLOR_TYPE_RGBA, .bitDepth = 16, .rows = {0xFF, 0xFF, 0, 0, 0x80, 0x80, 0x80, 0x80}},
         {0x80FF0080}},
    };
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<RgbaImage> image = DecodePng(WritePng(c.shape));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.shape.width);
        EXPECT_EQ(image->height, c.shape.height);
        EXPECT_EQ(image->pixels, c.expected);
        // The flag follows the pixels and not the colour type: an RGBA picture whose alpha is 0xFF
        // throughout has to report no alpha.
        bool translucent = std::any_of(c.expected.begin(), c.expected.end(), [](std::uint32_t p) { return p >> 24 != 0xFF; });
        EXPECT_EQ(image->hasAlpha, translucent);
    }
}

TEST(PngDecoder, InterlacedPicturesComeOutInRowOrder)
{
    // Neither 11 nor 9 is a multiple of 8, so the 8 x 8 interlace pattern is cut off at the right
    // and bottom edges.
    PngSpec shape{.width = 11, .height = 9, .colorType = PNG_COLOR_TYPE_RGBA};
    std::vector<std::uint32_t> expected;
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            // Red grows with x and green with y, up to 200 each, so every position has its own
            // colour and a misplaced pixel cannot go unnoticed.
            std::uint8_t r = static_cast<std::uint8_t>(x * 20), g = static_cast<std::uint8_t>(y * 25), b = static_cast<std::uint8_t>(x ^ y);
            shape.rows.insert(shape.rows.end(), {r, g, b, 0xFF});
            expected.push_back(0xFF000000u | (r << 16) | (g << 8) | b);
        }
    }
    // The rows above are in normal order in any case; libpng spreads them over the passes when it
    // writes.
    shape.interlaced = true;
    std::optional<RgbaImage> image = DecodePng(WritePng(shape));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 11);
    EXPECT_EQ(image->height, 9);
    EXPECT_EQ(image->pixels, expected);
    EXPECT_FALSE(image->hasAlpha);
}

TEST(PngDecoder, RefusesDamagedStreams)
{
    const PngSpec shape{.width = 4, .colorType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 2, .rows = {0x1B},
                       .palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, .paletteAlpha = {0x00, 0x80}};
    const Bytes file = WritePng(shape);
    // The undamaged result is the reference for cut streams that still decode.
    const std::optional<RgbaImage> whole = DecodePng(file);
    ASSERT_TRUE(whole);

    Bytes badCrc = file;
    badCrc[8 + 8 + 4] ^= 0x01;  // a bit of IHDR's width, so its CRC no longer matches
    EXPECT_FALSE(DecodePng(badCrc));
    EXPECT_FALSE(DecodePng(std::span(file).subspan(1))) << "no signature";

    // A stream cut anywhere fails, except when only the trailing chunks are gone.
    SweepDamage(file, DecodePng, [&](const RgbaImage& image, std::size_t) { EXPECT_EQ(image.pixels, whole->pixels); });
}

TEST(PngDecoder, RefusesOversizeHeadersBeforeAllocating)
{
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
    };
    // PngHeaderOnly writes matching CRCs, so a bad checksum cannot be the cause of the refusal.
    // The first three sizes are 400, 268 and 70 million pixels, and the last has no columns.
    for (Case c : {Case{20000, 20000}, Case{16384, 16384}, Case{70000, 1000}, Case{0, 5}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Bytes file = PngHeaderOnly(c.width, c.height);
        ResetLargestAllocation();
        EXPECT_FALSE(DecodePng(file));
        EXPECT_LT(LargestAllocation(), 4096u);
    }
    // The size is harmless here, so it is the absence of image data that must make the decoder
    // fail.
    EXPECT_FALSE(DecodePng(PngHeaderOnly(16, 16))) << "a sound header with no image data";
}

}  // namespace
