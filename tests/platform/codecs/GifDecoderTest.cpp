// The GIF decoder on small streams written for the purpose: layout, palettes, transparency,
// interlacing, refused streams, and what stands of damaged LZW data.
#include "platform/codecs/GifDecoder.h"
#include "platform/codecs/GifLzw.h"
#include "tools/support/GifBuilder.h"
#include "tools/support/SubBlockChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>

namespace {

using Bytes = std::vector<std::uint8_t>;
using fixture::GifBuilder;
using fixture::ImageSpec;
using fixture::LzwEncoder;
using fixture::MakePalette;
using plat::codecs::DecodeGif;
using plat::codecs::GifDecodeError;
using plat::codecs::IndexedImage;

// How many pixels the image says were decoded.
std::size_t DecodedCount(const IndexedImage& image)
{
    if (image.rowDecoded.empty()) {
        return image.indices.size();
    }
    return std::accumulate(image.rowDecoded.begin(), image.rowDecoded.end(), std::size_t{0});
}

IndexedImage DecodeOrFail(const Bytes& gif)
{
    IndexedImage image;
    GifDecodeError error = GifDecodeError::NotGif;
    EXPECT_TRUE(DecodeGif(gif, image, &error));
    EXPECT_EQ(error, GifDecodeError::None);
    return image;
}

// An image at (0, 0) whose data is given as it is to be stored (packed codes), not encoded.
ImageSpec Coded(int width, int height, Bytes data, int minCodeSize = 2)
{
    return {.width = static_cast<std::uint16_t>(width),
            .height = static_cast<std::uint16_t>(height),
            .minCodeSize = minCodeSize,
            .rawData = std::move(data)};
}

// A screen of the image's size with a global table of 4 colours, ready for the image.
GifBuilder ScreenFor(int width, int height)
{
    GifBuilder gif;
    gif.Screen(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)).GlobalTable(4);
    return gif;
}

Bytes OneImage(int width, int height, std::vector<int> codes, int minCodeSize = 2)
{
    return ScreenFor(width, height)
        .Image(Coded(width, height, LzwEncoder::PackCodes(minCodeSize, codes), minCodeSize))
        .Build();
}

// The palette entries a decoder reports for the colours.
std::vector<std::uint32_t> Packed(const std::vector<fixture::Rgb>& colors)
{
    std::vector<std::uint32_t> packed;
    for (const fixture::Rgb& c : colors) packed.push_back(c.Packed());
    return packed;
}

TEST(GifDecoder, DecodesTheImageAtItsOwnSize)
{
    const Bytes gif = {
        'G', 'I', 'F', '8', '9', 'a',
        5, 0, 4, 0,                          // logical screen 5 x 4
        0x81, 0, 0,                          // global table of 4 entries, background 0, no aspect
        0x10, 0x20, 0x30, 0x40, 0x50, 0x60,  // entries 0 and 1
        0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0,  // entries 2 and 3
        0x2C, 1, 0, 1, 0, 3, 0, 2, 0, 0x00,  // image at (1, 1), 3 x 2, no local table
        0x02,                                // LZW minimum code size
        0x03, 0x44, 0x34, 0x59,              // codes clear 0 1 2 (3 bits) 3 9 end (4 bits)
        0x00,                                // end of the image data
        0x3B,
    };
    ASSERT_EQ(LzwEncoder::PackCodes(2, std::vector<int>{4, 0, 1, 2, 3, 9, 5}), Bytes({0x44, 0x34, 0x59}));

    const IndexedImage image = DecodeOrFail(gif);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.indices, Bytes({0, 1, 2, 3, 3, 3})) << "code 9 is the one being defined: 3 then 3 again";
    EXPECT_EQ(image.palette[0], 0x102030u);
    EXPECT_EQ(image.palette[3], 0xA0B0C0u);
    EXPECT_EQ(image.PaletteEntry(4), 0u) << "entries past the table are black";
    EXPECT_EQ(image.transparentIndex, -1);
    EXPECT_TRUE(image.rowDecoded.empty());
}

TEST(GifDecoder, TakesThePaletteFromTheLocalTableElseTheGlobalOne)
{
    struct Case {
        const char* name;
        std::vector<fixture::Rgb> global;
        std::vector<fixture::Rgb> local;
        std::vector<fixture::Rgb> expected;  // the rest black
    };
    const Case cases[] = {
        {"global only", MakePalette(8), {}, MakePalette(8)},
        {"local over global", MakePalette(256), MakePalette(4, 44), MakePalette(4, 44)},
        {"local without global", {}, MakePalette(2, 144), MakePalette(2, 144)},
        {"no table at all", {}, {}, {}},
    };
    for (const Case& c : cases) {
        GifBuilder gif;
        if (!c.global.empty()) gif.GlobalTable(c.global);
        ImageSpec image = Coded(1, 1, LzwEncoder::PackCodes(2, std::vector<int>{4, 1, 5}));
        image.localColors = c.local;
        const IndexedImage decoded = DecodeOrFail(gif.Image(image).Build());
        const std::vector<std::uint32_t> expected = Packed(c.expected);
        for (std::size_t i = 0; i < 256; ++i) {
            ASSERT_EQ(decoded.PaletteEntry(i), i < expected.size() ? expected[i] : 0u) << c.name << ", entry " << i;
        }
    }
}

TEST(GifDecoder, TakesTransparencyFromTheControlExtensionInForce)
{
    const Bytes transparent2 = {0x21, 0xF9, 0x04, 0x01, 0, 0, 2, 0x00};
    const Bytes transparent3 = {0x21, 0xF9, 0x04, 0x05, 10, 0, 3, 0x00};  // disposal 1 as well
    const Bytes opaque2 = {0x21, 0xF9, 0x04, 0x00, 0, 0, 2, 0x00};
    const Bytes plainText = {0x21, 0x01, 12, 0, 0, 0, 0, 8, 0, 8, 0, 8, 8, 1, 0, 2, 'h', 'i', 0x00};
    const Bytes comment = {0x21, 0xFE, 3, 'a', 'b', 'c', 0x00};
    struct Case {
        const char* name;
        std::vector<Bytes> blocks;
        int expected;
    };
    const Case cases[] = {
        {"none", {}, -1},
        {"flag set", {transparent2}, 2},
        {"flag clear", {opaque2}, -1},
        {"a comment in between", {transparent2, comment}, 2},
        {"the later of two", {transparent2, transparent3}, 3},
        {"the later of two, clear", {transparent2, opaque2}, -1},
        {"spent on plain text", {transparent2, plainText}, -1},
        {"a size byte of 3 changes nothing", {{0x21, 0xF9, 0x03, 0x01, 0, 0, 2, 0x00}}, 2},
    };
    for (const Case& c : cases) {
        GifBuilder gif = ScreenFor(1, 1);
        for (const Bytes& block : c.blocks) {
            gif.Raw(block);
        }
        gif.Image(Coded(1, 1, LzwEncoder::PackCodes(2, std::vector<int>{4, 2, 5})));
        EXPECT_EQ(DecodeOrFail(gif.Build()).transparentIndex, c.expected) << c.name;
    }
}

TEST(GifDecoder, PassesOverEveryExtensionBeforeTheImage)
{
    const Bytes extensions = {
        0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0x00,  // application
        0x21, 0xFE, 2, 'h', 'i', 1, '!', 0x00,                                                 // comment, 2 blocks
        0x21, 0xFE, 0x00,                                                                      // empty comment
        0x21, 0x2A, 5, 'H', 'e', 'l', 'l', 'o', 0x00,                                          // unknown label
        0x21, 0x01, 12, 0, 0, 0, 0, 8, 0, 8, 0, 8, 8, 1, 0, 1, 'x', 0x00,                     // plain text
    };
    GifBuilder gif = ScreenFor(3, 1);
    gif.Raw(extensions).Image(Coded(3, 1, LzwEncoder::PackCodes(2, std::vector<int>{4, 3, 1, 2, 5})));
    EXPECT_EQ(DecodeOrFail(gif.Build()).indices, Bytes({3, 1, 2}));

    // GIF87a reads the same.
    EXPECT_EQ(DecodeOrFail(gif.Version("87a").Build()).indices, Bytes({3, 1, 2}));
}

// Rows in the order an interlaced image sends them.
std::vector<int> InterlacedOrder(int height)
{
    std::vector<int> rows;
    for (const auto& [start, step] : std::initializer_list<std::pair<int, int>>{{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
        for (int row = start; row < height; row += step) {
            rows.push_back(row);
        }
    }
    return rows;
}

TEST(GifDecoder, PutsInterlacedRowsInPlace)
{
    // Every height up to two full groups of eight, so each pass is short, empty or whole, and
    // taller ones, whose rows go to their places round longer cycles. Each row holds its
    // number in two bytes.
    std::vector<int> heights(17);
    std::iota(heights.begin(), heights.end(), 1);
    heights.insert(heights.end(), {64, 255, 1000, 4099});
    for (const int height : heights) {
        const int width = 2;
        Bytes sent;
        for (const int row : InterlacedOrder(height)) {
            sent.push_back(static_cast<std::uint8_t>(row & 0xFF));
            sent.push_back(static_cast<std::uint8_t>(row >> 8));
        }
        // The rows are encoded in the order they are sent, so the builder must not reorder them.
        ImageSpec image = Coded(width, height, LzwEncoder(8).Encode(sent), 8);
        image.interlaced = true;
        const IndexedImage decoded = DecodeOrFail(ScreenFor(width, height).Image(image).Build());
        for (int row = 0; row < height; ++row) {
            const std::size_t at = static_cast<std::size_t>(row * width);
            ASSERT_EQ(decoded.indices[at] | decoded.indices[at + 1] << 8, row) << "height " << height;
        }
        EXPECT_TRUE(decoded.rowDecoded.empty());
    }
}

TEST(GifDecoder, CountsDecodedPixelsPerRowWhenTheDataStopsEarly)
{
    // 22 pixels of a 4 x 10 image: five whole rows and half of the sixth in sending order.
    const Bytes sent(22, 1);
    ImageSpec image = Coded(4, 10, LzwEncoder(2).Encode(sent));

    const IndexedImage straight = DecodeOrFail(ScreenFor(4, 10).Image(image).Build());
    EXPECT_EQ(straight.rowDecoded, std::vector<std::uint16_t>({4, 4, 4, 4, 4, 2, 0, 0, 0, 0}));
    EXPECT_TRUE(straight.PixelDecoded(1, 5));
    EXPECT_FALSE(straight.PixelDecoded(2, 5));

    image.interlaced = true;
    const IndexedImage interlaced = DecodeOrFail(ScreenFor(4, 10).Image(image).Build());
    // Sent: rows 0, 8 (first pass), 4 (second), 2, 6 (third), then half of row 1.
    EXPECT_EQ(interlaced.rowDecoded, std::vector<std::uint16_t>({4, 2, 4, 0, 4, 0, 4, 0, 4, 0}));
}

TEST(GifDecoder, RefusesWhatCannotBeAPicture)
{
    const Bytes valid = OneImage(1, 1, {4, 1, 5});  // 13 + 12 (table) + 10 + 1 + data + trailer
    const auto prefix = [&](std::size_t n) { return Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(n)); };
    // No sub-blocks at all: a picture of that size is never encoded.
    const auto sized = [](int width, int height) { return ScreenFor(1, 1).Image(Coded(width, height, {})).Build(); };
    const auto withBlock = [](Bytes block) { return ScreenFor(1, 1).Raw(std::move(block)).Image(Coded(1, 1, {})).Build(); };
    const Bytes afterTable = prefix(25);
    const auto codeSized = [](int minCodeSize) {
        return ScreenFor(3, 2).Image(Coded(3, 2, LzwEncoder::PackCodes(2, std::vector<int>{4, 1, 2, 3, 5}), minCodeSize)).Build();
    };

    struct Case {
        const char* name;
        Bytes gif;
        GifDecodeError expected;
    };
    const Case cases[] = {
        {"empty", {}, GifDecodeError::NotGif},
        {"signature cut short", {'G', 'I', 'F', '8', '9'}, GifDecodeError::NotGif},
        {"unknown version", {'G', 'I', 'F', '8', '8', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}, GifDecodeError::NotGif},
        {"lower-case signature", {'g', 'i', 'f', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}, GifDecodeError::NotGif},
        {"inside the screen descriptor", prefix(10), GifDecodeError::Truncated},
        {"inside the global table", prefix(20), GifDecodeError::Truncated},
        {"trailer before any image", [&] { Bytes b = afterTable; b.push_back(0x3B); return b; }(), GifDecodeError::NoImage},
        {"end before any image", afterTable, GifDecodeError::NoImage},
        {"a byte that starts no block", [&] { Bytes b = afterTable; b.push_back(0x00); return b; }(), GifDecodeError::NoImage},
        {"extension label without body", [&] { Bytes b = afterTable; b.push_back(0x21); return b; }(), GifDecodeError::Truncated},
        {"extension cut off", withBlock({0x21, 0xFE, 200, 'x'}), GifDecodeError::Truncated},
        {"inside the image descriptor", prefix(30), GifDecodeError::Truncated},
        {"before the code size byte", prefix(35), GifDecodeError::Truncated},
        // No code can be read with these: not even the pixels before some damage exist.
        {"minimum code size 0", codeSized(0), GifDecodeError::BadCodeSize},
        {"minimum code size 12", codeSized(12), GifDecodeError::BadCodeSize},
        {"minimum code size 255", codeSized(255), GifDecodeError::BadCodeSize},
        {"zero width", sized(0, 5), GifDecodeError::EmptyImage},
        {"zero height", sized(5, 0), GifDecodeError::EmptyImage},
        {"too many pixels", sized(8193, 8193), GifDecodeError::TooLarge},
        // Four gigabytes of pixels if it were believed: refused before anything of that size exists.
        {"largest header", sized(65535, 65535), GifDecodeError::TooLarge},
    };
    for (const Case& c : cases) {
        IndexedImage image = DecodeOrFail(valid);
        image.rowDecoded.assign(1, 0);
        GifDecodeError error = GifDecodeError::None;
        EXPECT_FALSE(DecodeGif(c.gif, image, &error)) << c.name;
        EXPECT_EQ(error, c.expected) << c.name;
        EXPECT_EQ(image.width, 0) << c.name << ": a failed decode leaves an empty image";
        EXPECT_TRUE(image.indices.empty() && image.rowDecoded.empty()) << c.name;
    }
    EXPECT_FALSE(DecodeGif(Bytes{}, *std::make_unique<IndexedImage>())) << "the error is optional";

    // Only the pixel count is limited: the longest strips GIF can describe are allowed, and a
    // missing image body is only missing pixels.
    for (const auto& [width, height] : std::initializer_list<std::pair<int, int>>{{65535, 1}, {1, 65535}}) {
        const IndexedImage image = DecodeOrFail(sized(width, height));
        EXPECT_EQ(image.indices.size(), std::size_t{65535});
        EXPECT_EQ(DecodedCount(image), 0u);
    }
    const IndexedImage bare = DecodeOrFail(prefix(36));
    EXPECT_EQ(bare.rowDecoded, std::vector<std::uint16_t>({0})) << "ends right after the code size byte";
}

TEST(GifDecoder, KeepsWhatDamagedCodesLeaveStanding)
{
    const auto raw = [](int minCodeSize, Bytes codes) {
        return ScreenFor(3, 2).Image(Coded(3, 2, std::move(codes), minCodeSize)).Build();
    };
    const Bytes someCodes = LzwEncoder::PackCodes(2, std::vector<int>{4, 1, 2, 3, 1, 2, 3, 5});
    const auto cutOff = [](Bytes gif, std::size_t drop) {
        gif.resize(gif.size() - drop);
        return gif;
    };
    const Bytes sixPixels = OneImage(3, 2, {4, 1, 2, 3, 1, 2, 3, 5});

    struct Case {
        const char* name;
        Bytes gif;
        Bytes expected;  // the pixels decoded, from the first
        std::size_t imagePixels;
    };
    const Case cases[] = {
        {"first code not a clear", OneImage(3, 1, {1, 2, 3, 5}), {1, 2, 3}, 3},
        {"code being defined", OneImage(3, 1, {4, 1, 6, 5}), {1, 1, 1}, 3},
        {"string cut by the image's end", OneImage(2, 1, {4, 1, 6, 5}), {1, 1}, 2},
        {"code past the next free slot", OneImage(5, 1, {4, 1, 2, 3, 9, 5}), {1, 2, 3}, 5},
        {"code past the next free slot at once", OneImage(2, 1, {4, 1, 7, 5}), {1}, 2},
        {"nothing read after a bad code", OneImage(8, 1, {4, 1, 2, 3, 9, 1, 2, 3, 5}), {1, 2, 3}, 8},
        {"string code right after a clear", OneImage(2, 1, {4, 1, 4, 6, 5}), {1}, 2},
        {"end code before the last pixel", OneImage(2, 2, {4, 1, 5}), {1}, 4},
        // 3 + 3 + 3 + 3 + 4 bits: the codes fill two bytes, so no padding reads as another code.
        {"no end code", OneImage(3, 2, {4, 1, 2, 3, 1}), {1, 2, 3, 1}, 6},
        {"codes after the end code", OneImage(3, 1, {4, 1, 2, 5, 3, 3}), {1, 2}, 3},
        {"pixels beyond the image", OneImage(2, 1, {4, 1, 2, 3, 0, 1, 5}), {1, 2}, 2},
        {"clear after the codes grew", OneImage(6, 1, {4, 0, 1, 2, 3, 4, 1, 2, 5}), {0, 1, 2, 3, 1, 2}, 6},
        // The table after the clear codes is built afresh: entry 6 is "3 0", not "1 2".
        {"clear codes in a row between strings", OneImage(6, 1, {4, 1, 2, 4, 4, 4, 3, 0, 6, 5}), {1, 2, 3, 0, 3, 0}, 6},
        {"clear code before the last pixel", OneImage(3, 1, {4, 1, 2, 4, 3, 5}), {1, 2, 3}, 3},
        {"only clear codes", OneImage(2, 1, {4, 4, 4, 5}), {}, 2},
        {"no sub-blocks", raw(2, {}), {}, 6},
        {"minimum code size 9", raw(9, someCodes), {}, 6},
        // Cut inside the only sub-block (of 4 bytes: 28 bits of codes), leaving 16 bits.
        {"sub-block chain cut off", cutOff(sixPixels, 4), {1, 2, 3, 1}, 6},
        {"terminator and trailer missing", cutOff(sixPixels, 2), {1, 2, 3, 1, 2, 3}, 6},
    };
    for (const Case& c : cases) {
        // The index buffer is not cleared when it is made: leave a block of the same size
        // dirty for the allocator to hand out again, so that a pixel left undecoded shows
        // what it holds.
        {
            std::vector<std::uint8_t> dirty(c.imagePixels + plat::codecs::kLzwOutputSlack, 0xEE);
        }
        const IndexedImage image = DecodeOrFail(c.gif);
        ASSERT_EQ(image.indices.size(), c.imagePixels) << c.name;
        EXPECT_EQ(DecodedCount(image), c.expected.size()) << c.name;
        Bytes whole = c.expected;
        whole.resize(c.imagePixels, 0);
        EXPECT_EQ(Bytes(image.indices.begin(), image.indices.end()), whole) << c.name << ": the undecoded rest is 0";
        EXPECT_EQ(image.rowDecoded.empty(), c.expected.size() == c.imagePixels) << c.name;
    }
}

// Pixels of a few kinds: noise (short strings, the table fills fast), runs (long strings built
// from codes being defined), and a gradient in between.
Bytes Pattern(const std::string& kind, int count, int colors, std::uint32_t seed)
{
    Bytes pixels(static_cast<std::size_t>(count));
    std::mt19937 random(seed);
    for (int i = 0; i < count; ++i) {
        std::uint32_t value = 0;
        if (kind == "noise") {
            value = random();
        } else if (kind == "runs") {
            value = static_cast<std::uint32_t>(i / 97 + i / 1013);
        } else {
            value = static_cast<std::uint32_t>((i % 211) / 13 + (random() % 3 == 0));
        }
        pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value % static_cast<std::uint32_t>(colors));
    }
    return pixels;
}

TEST(GifDecoder, DecodesWhatAnEncoderWrites)
{
    for (int minCodeSize = 2; minCodeSize <= 8; ++minCodeSize) {
        for (const char* kind : {"noise", "runs", "gradient"}) {
            for (const bool deferredClear : {false, true}) {
                const int width = 131;
                const int height = 97;
                const Bytes pixels = Pattern(kind, width * height, 1 << minCodeSize, static_cast<std::uint32_t>(minCodeSize));
                LzwEncoder encoder(minCodeSize, deferredClear ? LzwEncoder::FullTable::Defer : LzwEncoder::FullTable::Clear);
                const IndexedImage image = DecodeOrFail(
                    ScreenFor(width, height).Image(Coded(width, height, encoder.Encode(pixels), minCodeSize)).Build());
                EXPECT_TRUE(image.indices == pixels && image.rowDecoded.empty())
                    << kind << ", minimum code size " << minCodeSize << (deferredClear ? ", deferred clear" : "");
            }
        }
    }
}

TEST(GifDecoder, GoesOnWithAFullTableWhenNoClearComes)
{
    // Noise fills the table long before the image ends; without a clear code the encoder keeps
    // sending 12-bit codes for what the table already holds.
    const int width = 200;
    const int height = 200;
    const Bytes pixels = Pattern("noise", width * height, 4, 7);
    const std::vector<int> codes = LzwEncoder(2, LzwEncoder::FullTable::Defer).EncodeCodes(pixels);
    ASSERT_GT(codes.size(), 4096u + 1000u) << "the table must be full well before the end";
    ASSERT_EQ(std::count(codes.begin(), codes.end(), 4), 1) << "only the first clear code";

    const IndexedImage image =
        DecodeOrFail(ScreenFor(width, height).Image(Coded(width, height, LzwEncoder::PackCodes(2, codes))).Build());
    EXPECT_EQ(image.indices, pixels);
    EXPECT_TRUE(image.rowDecoded.empty());
}

TEST(GifDecoder, WritesTheLongestStringsOfAFullTable)
{
    // One colour with the smallest code size: every new code is the one being defined, one
    // pixel longer than the last, until the table is full (codes 6 to 4095, strings of 2 to 4091
    // pixels). Then the last entry alternates with a literal of the other colour; the image ends
    // inside one of those longest strings.
    std::vector<int> codes = {4, 0};
    Bytes expected(1, 0);
    for (int code = 6; code < 4096; ++code) {
        codes.push_back(code);
        expected.insert(expected.end(), static_cast<std::size_t>(code - 4), 0);
    }
    const int width = 4096;
    const int height = 2050;
    const std::size_t pixelCount = std::size_t{width} * height;
    while (expected.size() < pixelCount) {
        codes.insert(codes.end(), {1, 4095});
        expected.push_back(1);
        expected.insert(expected.end(), 4091, 0);
    }
    codes.push_back(5);
    expected.resize(pixelCount);

    const IndexedImage image =
        DecodeOrFail(ScreenFor(width, height).Image(Coded(width, height, LzwEncoder::PackCodes(2, codes))).Build());
    EXPECT_TRUE(image.rowDecoded.empty());
    EXPECT_TRUE(image.indices == expected);
}

TEST(GifDecoder, MoreDataNeverTakesDecodedPixelsBack)
{
    // Every prefix of an interlaced image with extensions either fails (cut before the image data
    // begins) or shows a part of the whole image that grows with the prefix.
    const int width = 23;
    const int height = 19;
    const Bytes pixels = Pattern("gradient", width * height, 16, 3);
    ImageSpec image = Coded(width, height, LzwEncoder(4).Encode(pixels), 4);
    image.interlaced = true;
    const Bytes gif = GifBuilder()
                          .Screen(width, height)
                          .GlobalTable(16)
                          .GraphicControl({.transparentIndex = 5})
                          .Comment("abc")
                          .Image(image)
                          .Build();
    const IndexedImage whole = DecodeOrFail(gif);
    ASSERT_TRUE(whole.rowDecoded.empty());

    std::size_t before = 0;
    bool started = false;
    for (std::size_t n = 0; n <= gif.size(); ++n) {
        IndexedImage part;
        if (!DecodeGif(std::span(gif).first(n), part)) {
            ASSERT_FALSE(started) << "a longer prefix failed after a shorter one decoded: " << n;
            continue;
        }
        started = true;
        const std::size_t decoded = DecodedCount(part);
        ASSERT_GE(decoded, before) << n;
        before = decoded;
        ASSERT_EQ(part.transparentIndex, 5);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * width + x);
                ASSERT_TRUE(!part.PixelDecoded(x, y) || part.indices[i] == whole.indices[i]) << n << ": " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(before, pixels.size());
}

TEST(GifDecoder, LeavesNothingOfAnEarlierImage)
{
    const Bytes big = GifBuilder()
                          .Screen(2, 2)
                          .GlobalTable(256)
                          .Image(Coded(2, 2, LzwEncoder::PackCodes(8, std::vector<int>{256, 200, 257}), 8))
                          .Build();
    IndexedImage image = DecodeOrFail(big);
    ASSERT_FALSE(image.rowDecoded.empty());

    ASSERT_TRUE(DecodeGif(OneImage(2, 1, {4, 1, 2, 5}), image));
    EXPECT_TRUE(image.rowDecoded.empty());
    EXPECT_EQ(image.indices, Bytes({1, 2}));
    EXPECT_EQ(image.PaletteEntry(200), 0u) << "the earlier palette's entries past the new table";
}

TEST(GifLzw, DecodesNoMoreThanThePixelsAskedFor)
{
    // Four pixels of codes for a three-pixel output (the last code is "1 2"), and code sizes the
    // decoder does not take.
    const Bytes chain = fixture::SubBlockChain(LzwEncoder::PackCodes(2, std::vector<int>{4, 1, 2, 6, 5}));
    Bytes out(3 + plat::codecs::kLzwOutputSlack);
    EXPECT_EQ(plat::codecs::DecodeLzw(chain, 2, out).pixels, 3u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), Bytes({1, 2, 1}));
    for (const int minCodeSize : {0, 12, 255}) {
        EXPECT_EQ(plat::codecs::DecodeLzw(chain, minCodeSize, out).pixels, 0u) << minCodeSize;
    }
}

TEST(GifLzw, DecodesMinimumCodeSizesUpToElevenAsTheCommonReadersDo)
{
    // Literals, a table code, and a literal past any colour table, which keeps its low byte.
    for (const int minCodeSize : {2, 8, 9, 10, 11}) {
        SCOPED_TRACE(minCodeSize);
        const int clear = 1 << minCodeSize;
        std::vector<int> codes = {clear, 1, 2, clear + 2};
        Bytes expected = {1, 2, 1, 2};
        if (minCodeSize >= 9) {
            codes.push_back(300);
            expected.push_back(300 & 0xFF);
        }
        codes.push_back(clear + 1);
        const Bytes chain = fixture::SubBlockChain(LzwEncoder::PackCodes(minCodeSize, codes));
        Bytes out(expected.size() + plat::codecs::kLzwOutputSlack);
        const plat::codecs::LzwResult result = plat::codecs::DecodeLzw(chain, minCodeSize, out);
        EXPECT_EQ(result.stop, plat::codecs::LzwStop::ImageFull);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
    }
}

// Offsets in a MakeGif stream with a global table of four entries and nothing before the image.
constexpr std::size_t kScreenWidthAt = 6;
constexpr std::size_t kScreenPackedAt = 10;
constexpr std::size_t kBackgroundAt = 11;
constexpr std::size_t kAspectAt = 12;
constexpr std::size_t kImageLeftAt = 26;
constexpr std::size_t kImagePackedAt = 34;

Bytes Patched(Bytes gif, std::initializer_list<std::pair<std::size_t, std::uint8_t>> patches)
{
    for (const auto& [at, value] : patches) {
        gif.at(at) = value;
    }
    return gif;
}

TEST(GifDecoder, PassesOverFieldsThatDoNotShapeTheImage)
{
    // Values that a strict reader could refuse; none of them changes the image, so none does here.
    const auto make = [](bool table) {
        GifBuilder gif;
        gif.Screen(3, 2);
        if (table) {
            gif.GlobalTable(4);
        }
        return gif.Image({.width = 3,
                          .height = 2,
                          .minCodeSize = 2,
                          .rawData = LzwEncoder::PackCodes(2, std::vector<int>{4, 3, 1, 2, 1, 2, 3, 5})})
            .Build();
    };
    const Bytes base = make(true);
    struct Case {
        const char* name;
        Bytes gif;
    };
    const Case cases[] = {
        {"screen smaller than the image", Patched(base, {{kScreenWidthAt, 1}, {kScreenWidthAt + 2, 1}})},
        {"screen of no size", Patched(base, {{kScreenWidthAt, 0}, {kScreenWidthAt + 2, 0}})},
        {"image far outside the screen", Patched(base, {{kImageLeftAt + 1, 0xFF}, {kImageLeftAt + 3, 0x80}})},
        {"background index past the table", Patched(base, {{kBackgroundAt, 200}})},
        {"aspect ratio given", Patched(base, {{kAspectAt, 49}})},
        {"colour resolution and sort flag", Patched(base, {{kScreenPackedAt, 0xF9}})},
        // The size bits count only with the flag: no table is skipped, or the image would be lost.
        {"screen's table size without its flag", Patched(make(false), {{kScreenPackedAt, 0x07}})},
        {"image's table size, sort and reserved bits without the flag", Patched(base, {{kImagePackedAt, 0x3F}})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeOrFail(c.gif).indices, Bytes({3, 1, 2, 1, 2, 3})) << c.name;
    }
}

TEST(GifDecoder, MeasuresExtensionsByTheirFixedLengthsWhateverTheirSizeBytesSay)
{
    // The window's scanner cuts frames with these lengths; reading the size bytes instead
    // would refuse frames it counted.
    for (const std::uint8_t size : {0, 3, 4, 5, 6, 255}) {
        SCOPED_TRACE(testing::Message() << "size byte " << int{size});
        const Bytes control = {0x21, 0xF9, size, 0x01, 0, 0, 2, 0x00};
        const Bytes application = {0x21, 0xFF, size, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0x00};
        const Bytes plainText = {0x21, 0x01, size, 0, 0, 0, 0, 8, 0, 8, 0, 8, 8, 1, 0, 1, 'x', 0x00};
        for (const Bytes& before : {control, application, plainText}) {
            GifBuilder gif = ScreenFor(1, 1);
            gif.Raw(before).Raw(control);
            gif.Image(Coded(1, 1, LzwEncoder::PackCodes(2, std::vector<int>{4, 2, 5})));
            EXPECT_EQ(DecodeOrFail(gif.Build()).transparentIndex, 2);
        }
    }
    GifDecodeError error{};
    IndexedImage image;
    EXPECT_FALSE(DecodeGif(ScreenFor(1, 1).Raw({0x21, 0xF9, 0x04, 0x01, 0, 0, 2}).NoTrailer().Build(), image, &error));
    EXPECT_EQ(error, GifDecodeError::Truncated) << "a control extension cut short of its 8 bytes";
}

}  // namespace
