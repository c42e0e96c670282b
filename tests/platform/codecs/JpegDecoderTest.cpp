/*
 * Checks the JPEG decoder on pictures compressed on the spot by WriteJpeg. Because the format is
 * lossy, colours are compared within a tolerance, and flat areas are used so that the error stays
 * small. Other tests patch the frame size or cut and damage the stream, where the decoder has to
 * refuse without a large allocation or return a consistent picture.
 */
#include "tests/platform/codecs/AllocationProbe.h"
#include "tests/platform/codecs/TestImages.h"

#include "platform/codecs/JpegDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace imagetest;
using plat::codecs::DecodeJpeg;
using plat::codecs::RgbaImage;

// The number of values in sample sets the component count, and with it the colour space WriteJpeg
// picks: 1 for gray, 3 for RGB, 4 for CMYK.
JpegSpec Flat(int width, int height, std::initializer_list<std::uint8_t> sample, bool progressive = false)
{
    JpegSpec shape{.width = width, .height = height, .components = static_cast<int>(sample.size()), .progressive = progressive};
    for (int i = 0; i < width * height; ++i) shape.samples.insert(shape.samples.end(), sample);
    return shape;
}

// Lossy: within `tolerance` on each channel, and opaque.
void ExpectNear(std::uint32_t actual, std::uint32_t expected, int tolerance)
{
    EXPECT_EQ(actual >> 24, 0xFFu);
    for (int shift : {16, 8, 0}) {
        int a = static_cast<int>((actual >> shift) & 0xFF);
        int e = static_cast<int>((expected >> shift) & 0xFF);
        EXPECT_LE(std::abs(a - e), tolerance) << std::hex << "pixel " << actual << ", wanted about " << expected;
    }
}

TEST(JpegDecoder, DecodesFlatColoursInEachColourSpace)
{
    struct Case {
        const char* name;
        JpegSpec shape;
        std::uint32_t expected;
    };
    // Adobe CMYK is stored inverted, so 255 means no ink and each colour is scaled by K / 255.
    // With K at 255 the sample 200, 100, 50 stays C8 64 32; with white and K at 128 each channel
    // becomes 255 * 128 / 255 = 128, or 0x80.
    const std::vector<Case> cases{
        {"YCbCr baseline, sizes off the 8-pixel grid", Flat(13, 7, {200, 100, 50}), 0xFFC86432},
        {"YCbCr progressive", Flat(13, 7, {200, 100, 50}, true), 0xFFC86432},
        {"gray", Flat(9, 5, {90}), 0xFF5A5A5A},
        {"Adobe CMYK, no black", Flat(8, 8, {200, 100, 50, 255}), 0xFFC86432},
        {"Adobe CMYK, half black", Flat(8, 8, {255, 255, 255, 128}), 0xFF808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<RgbaImage> image = DecodeJpeg(WriteJpeg(c.shape));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.shape.width);
        EXPECT_EQ(image->height, c.shape.height);
        EXPECT_FALSE(image->hasAlpha);
        ExpectNear(image->pixels.front(), c.expected, 3);
        ExpectNear(image->pixels.back(), c.expected, 3);
    }
}

TEST(JpegDecoder, KeepsRowsAndChannelsInPlace)
{
    // Quadrants red, green / blue, white; their centres are far enough from the edges to be
    // nearly exact despite chroma subsampling.
    JpegSpec shape{.width = 32, .height = 32, .components = 3};
    // Four different colours, so swapped rows, swapped columns or exchanged red and blue would
    // each show up in at least one quadrant.
    const std::uint32_t quadrant[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            std::uint32_t rgb = quadrant[y / 16][x / 16];
            shape.samples.insert(shape.samples.end(), {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                                     static_cast<std::uint8_t>(rgb)});
        }
    std::optional<RgbaImage> image = DecodeJpeg(WriteJpeg(shape));
    ASSERT_TRUE(image);
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) {
            SCOPED_TRACE(testing::Message() << "quadrant " << qx << ", " << qy);
            // The index is the middle of a 16 x 16 quadrant in a picture 32 wide: for the lower
            // right one, row 24 and column 24 give 24 * 32 + 24 = 792.
            ExpectNear(image->pixels[static_cast<std::size_t>((qy * 16 + 8) * 32 + qx * 16 + 8)], 0xFF000000 | quadrant[qy][qx], 12);
        }
}

// Offset of the baseline frame header's height field.
std::size_t FrameSizeOffset(const Bytes& jpeg)
{
    // The search starts after the two-byte SOI. From the marker FF C0 the height is 5 bytes on: 2
    // for the marker, 2 for the segment length, 1 for the sample precision. The width follows the
    // height. A progressive file uses another marker, so the caller has to pass a baseline one.
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) return i + 5;
    ADD_FAILURE() << "no SOF0";
    return 0;
}

TEST(JpegDecoder, RefusesOversizeFramesBeforeAllocating)
{
    const Bytes good = WriteJpeg(Flat(8, 8, {1, 2, 3}));
    struct Case {
        std::uint16_t width;
        std::uint16_t height;
    };
    // The compressed data stays that of an 8 x 8 picture; just the header lies. At four bytes a
    // pixel, 65000 x 1100 would take 286,000,000 bytes and 16384 x 16384 a full GiB. The swapped
    // pair shows that neither side is favoured, and the last case has no rows.
    for (Case c : {Case{65000, 1100}, Case{1100, 65000}, Case{16384, 16384}, Case{8, 0}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Bytes file = good;
        std::size_t at = FrameSizeOffset(file);
        file[at] = static_cast<std::uint8_t>(c.height >> 8);
        file[at + 1] = static_cast<std::uint8_t>(c.height);
        file[at + 2] = static_cast<std::uint8_t>(c.width >> 8);
        file[at + 3] = static_cast<std::uint8_t>(c.width);
        // Reset after the copy is made and patched, so that the figure covers the decoder's work
        // alone.
        ResetLargestAllocation();
        EXPECT_FALSE(DecodeJpeg(file));
        EXPECT_LT(LargestAllocation(), 4096u);
    }
}

TEST(JpegDecoder, RefusesCutOffAndDamagedStreams)
{
    // The segment length 0x0010 promises 16 bytes, counting itself, but just 4 are there.
    EXPECT_FALSE(DecodeJpeg(Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F'})) << "ends inside the first segment";
    EXPECT_FALSE(DecodeJpeg(Bytes{0xFF, 0xD8, 0xFF, 0xD9})) << "no frame at all";

    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const Bytes file = WriteJpeg(Flat(16, 8, {30, 160, 90}, progressive));
        const std::optional<RgbaImage> whole = DecodeJpeg(file);
        ASSERT_TRUE(whole);
        // Cut anywhere, the stream fails rather than coming out padded with gray; only the end
        // marker may go missing.
        SweepDamage(file, DecodeJpeg, [&](const RgbaImage& image, std::size_t prefix) {
            // The end marker is two bytes long, so the cuts that may still decode are those of
            // size - 2 and size - 1.
            EXPECT_GE(prefix, file.size() - 2);
            EXPECT_EQ(image.pixels, whole->pixels);
        });
    }
}

}  // namespace
