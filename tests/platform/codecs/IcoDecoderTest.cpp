/*
 * Checks the icon and cursor decoder against files built in memory: one written out byte by byte,
 * the rest assembled from small DIBs and PNGs. Two entry points are exercised, one that yields
 * just the picture and one that also reports whether the file is a cursor and where its hot spot
 * lies. Expected pixels are 0xAARRGGBB, top row first, although the DIB rows inside the files run
 * bottom up. The cases cover masking, the choice among several images, alpha against mask, and
 * broken directories.
 */
#include "tests/platform/codecs/TestImages.h"

#include "platform/codecs/IcoDecoder.h"

#include <gtest/gtest.h>

namespace {

using namespace imagetest;
using plat::codecs::DecodeIco;
using plat::codecs::DecodeIconFile;
using plat::codecs::RgbaImage;

TEST(IcoDecoder, AndMaskMakesPixelsTransparent)
{
    // The entry's 64 bytes are 40 of header, two colour rows of 8 and two mask rows of 4; offset
    // 22 is the 6-byte directory plus one 16-byte entry.
    const Bytes file{
        // directory: reserved, type 1 (icon), one image
        0, 0, 1, 0, 1, 0,
        // entry: 2 x 2, no colour count, reserved, 1 plane, 24 bits, 64 bytes at offset 22
        2, 2, 0, 0, 1, 0, 24, 0, 64, 0, 0, 0, 22, 0, 0, 0,
        // info header: 40 bytes, 2 wide, 4 high (colour rows, then mask rows), 1 plane, 24 bits
        40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        // colour bitmap, bottom row first: blue, green; red, white (B, G, R each, padded to 8)
        0xFF, 0, 0, 0, 0xFF, 0, 0, 0,
        0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0,
        // AND mask, bottom row first, padded to 4: bottom row clear, top right pixel set
        0x00, 0, 0, 0,
        0x40, 0, 0, 0,
    };
    std::optional<plat::codecs::IconFileImage> icon = DecodeIconFile(file);
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->cursor);
    EXPECT_EQ(icon->image.width, 2);
    EXPECT_EQ(icon->image.height, 2) << "the header's height counts the mask";
    // Mask byte 0x40 has its second bit set, so the top right pixel goes. It comes out as
    // 0x00000000, which means its white is dropped together with its alpha.
    EXPECT_EQ(icon->image.pixels, (std::vector<std::uint32_t>{0xFFFF0000, 0x00000000, 0xFF0000FF, 0xFF00FF00}));
    EXPECT_TRUE(icon->image.hasAlpha);

    SweepDamage(file, DecodeIco);
}

// A square PNG of one colour. The argb value is taken apart into R, G, B, A order, since colour
// type 6 stores alpha last: 0x8000FF00 becomes the bytes 00 FF 00 80.
Bytes SolidPng(int side, std::uint32_t argb)
{
    PngSpec shape{.width = side, .height = side, .colorType = 6};
    for (int i = 0; i < side * side; ++i)
        shape.rows.insert(shape.rows.end(), {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                                           static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)});
    return WritePng(shape);
}

TEST(IcoDecoder, ChoosesTheLargestThenDeepestImage)
{
    const Bytes red2x2x8 = SolidIconDib(2, 2, 8, 0xFF0000);
    const Bytes green3x3x8 = SolidIconDib(3, 3, 8, 0x00FF00);
    const Bytes blue3x3x24 = SolidIconDib(3, 3, 24, 0x0000FF);
    Bytes cutOff4x4 = SolidIconDib(4, 4, 24, 0xFFFFFF);
    cutOff4x4.resize(40);  // a sound header and no pixels
    struct Case {
        const char* name;
        std::vector<IconEntry> entries;
        int width;
        std::uint32_t pixel;
    };
    // Each case gives the entries in file order, then the side and colour of the image that has to
    // win. Colours differ between candidates, so the pixel tells which one was picked even where
    // sizes are equal. In the first case both 3 x 3 images beat the red 2 x 2 one, and 24 bits
    // then beat 8, which leaves blue. The entry marked 0, 0 would mean 256 x 256 by the directory,
    // yet its image is 1 x 1 and loses.
    const std::vector<Case> cases{
        {"largest, then deepest, whatever the order",
         {{red2x2x8, 2, 2}, {green3x3x8, 3, 3}, {blue3x3x24, 3, 3}}, 3, 0xFF0000FF},
        {"the same in reverse order", {{blue3x3x24, 3, 3}, {green3x3x8, 3, 3}, {red2x2x8, 2, 2}}, 3, 0xFF0000FF},
        {"the images' own headers count, not the directory's claims",
         {{SolidIconDib(1, 1, 24, 0xFF0000), 0, 0}, {SolidIconDib(2, 2, 24, 0x00FF00), 2, 2}}, 2, 0xFF00FF00},
        {"a best image that fails to decode gives way to the next", {{cutOff4x4, 4, 4}, {red2x2x8, 2, 2}}, 2,
         0xFFFF0000},
        {"an embedded PNG competes by its own size", {{red2x2x8, 2, 2}, {SolidPng(4, 0x8000FF00), 4, 4}}, 4, 0x8000FF00},
        {"a tie goes to the first", {{SolidIconDib(2, 2, 24, 0xFF0000), 2, 2}, {SolidIconDib(2, 2, 24, 0x00FF00), 2, 2}},
         2, 0xFFFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<RgbaImage> image = DecodeIco(BuildIconFile(1, c.entries));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.width);
        // All the images are square, so one number serves for both sides.
        EXPECT_EQ(image->height, c.width);
        EXPECT_EQ(image->pixels.front(), c.pixel);
        EXPECT_EQ(image->pixels.back(), c.pixel);
    }
}

TEST(IcoDecoder, ThirtyTwoBitImagesUseTheirAlphaUnlessItIsEmpty)
{
    // One row of two pixels, red then green, stored as B, G, R, A. The height of 2 is one colour
    // row plus one mask row, and the mask byte's top two bits belong to the two pixels.
    auto icon = [](std::uint8_t leftAlpha, std::uint8_t rightAlpha, std::uint8_t mask) {
        DibSpec shape{.width = 2, .height = 2, .bitCount = 32,
                     .bits = {0, 0, 0xFF, leftAlpha, 0, 0xFF, 0, rightAlpha, /* AND mask */ mask, 0, 0, 0}};
        return BuildIconFile(1, {{BuildDib(shape), 2, 1}});
    };
    // Mask 0xC0 covers both pixels, so obeying it would blank the whole picture.
    std::optional<RgbaImage> withAlpha = DecodeIco(icon(0x80, 0xFF, 0xC0));
    ASSERT_TRUE(withAlpha);
    EXPECT_EQ(withAlpha->pixels, (std::vector<std::uint32_t>{0x80FF0000, 0xFF00FF00})) << "the mask is ignored";
    EXPECT_TRUE(withAlpha->hasAlpha);

    // With both alpha bytes zero the mask decides instead: 0x40 hides the right pixel, and the
    // left one becomes opaque.
    std::optional<RgbaImage> maskOnly = DecodeIco(icon(0, 0, 0x40));
    ASSERT_TRUE(maskOnly);
    EXPECT_EQ(maskOnly->pixels, (std::vector<std::uint32_t>{0xFFFF0000, 0x00000000}));
}

TEST(IcoDecoder, ReadsACursorsHotSpot)
{
    // In a type 2 file the two entry fields that hold planes and bit count for an icon carry the
    // hot spot, here 5 and 7.
    Bytes file = BuildIconFile(2, {{SolidIconDib(2, 2, 24, 0xFF0000), 2, 2, 5, 7}});
    std::optional<plat::codecs::IconFileImage> cursor = DecodeIconFile(file);
    ASSERT_TRUE(cursor);
    EXPECT_TRUE(cursor->cursor);
    EXPECT_EQ(cursor->hotSpotX, 5);
    EXPECT_EQ(cursor->hotSpotY, 7);
    EXPECT_EQ(cursor->image.width, 2);
}

TEST(IcoDecoder, RefusesBrokenDirectories)
{
    const Bytes good = BuildIconFile(1, {{SolidIconDib(2, 2, 24, 0xFF0000), 2, 2}});
    ASSERT_TRUE(DecodeIco(good));
    struct Case {
        const char* name;
        std::function<void(Bytes&)> change;
    };
    // The good file is 86 bytes: directory 6, entry 16, image 64. Nine entries would need 6 + 9 *
    // 16 = 150 bytes. The entry starts at 6, with its size at +8 and its offset at +12, so 0xF0
    // moves the image to 240, and a 1 in the size's third byte makes it 65600. Byte 22 is the
    // start of the DIB's header size.
    const std::vector<Case> cases{
        {"reserved word set", [](Bytes& f) { f[0] = 1; }},
        {"type 3", [](Bytes& f) { f[2] = 3; }},
        {"no images", [](Bytes& f) { f[4] = 0; }},
        {"more entries than the directory holds", [](Bytes& f) { f[4] = 9; }},
        {"image past the end of the file", [](Bytes& f) { f[6 + 12] = 0xF0; }},
        {"image larger than the file", [](Bytes& f) { f[6 + 10] = 0x01; }},
        {"image that is no DIB or PNG", [](Bytes& f) { f[22] = 0x99; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each change starts from a new copy, so a refusal is due to that one change.
        Bytes file = good;
        c.change(file);
        EXPECT_FALSE(DecodeIco(file));
    }
}

}  // namespace
