// Why the LZW decoder stopped, one code stream for each way it can end, and the reason the GIF
// decoder keeps for the image: callers and the fuzz target tell damaged data from whole images
// by it, so every return of the decoder must give the right one.
#include "platform/codecs/GifDecoder.h"
#include "platform/codecs/GifLzw.h"
#include "tools/support/GifBuilder.h"
#include "tools/support/SubBlockChain.h"

#include <gtest/gtest.h>

#include <ostream>

namespace plat::codecs {

// So that a failed comparison names the reasons.
void PrintTo(LzwStop stop, std::ostream* os)
{
    switch (stop) {
    case LzwStop::ImageFull: *os << "ImageFull"; return;
    case LzwStop::EndCode: *os << "EndCode"; return;
    case LzwStop::BadCode: *os << "BadCode"; return;
    case LzwStop::DataRanOut: *os << "DataRanOut"; return;
    case LzwStop::BadCodeSize: *os << "BadCodeSize"; return;
    }
    *os << "LzwStop(" << static_cast<int>(stop) << ")";
}

}  // namespace plat::codecs

namespace {

using Bytes = std::vector<std::uint8_t>;
using fixture::GifBuilder;
using fixture::LzwEncoder;
using plat::codecs::DecodeGif;
using plat::codecs::DecodeLzw;
using plat::codecs::GifDecodeError;
using plat::codecs::IndexedImage;
using plat::codecs::LzwResult;
using plat::codecs::LzwStop;

std::string Describe(std::size_t pixels, LzwStop stop)
{
    return testing::PrintToString(stop) + " after " + std::to_string(pixels) + " pixels";
}

LzwResult DecodeChained(const Bytes& codes, int minCodeSize, std::size_t pixels)
{
    Bytes out(pixels + plat::codecs::kLzwOutputSlack);
    return DecodeLzw(fixture::SubBlockChain(codes), minCodeSize, out);
}

TEST(GifLzwStop, EachWayTheCodesEndHasItsReason)
{
    struct Case {
        const char* name;
        int width;
        int height;
        int minCodeSize;
        Bytes data;  // packed codes
        LzwStop stop;
        std::size_t pixels;
    };
    const auto codes = [](std::vector<int> list) { return LzwEncoder::PackCodes(2, list); };
    // Literal-heavy data sends the decoder down its literals-first path, which has exits of its own.
    const Bytes noise = fixture::NoisePixels(64, 64, 256, 17);
    const Case cases[] = {
        // The decoder stops on the last pixel and never reads the end code that follows.
        {"last literal fills the image", 3, 1, 2, codes({4, 1, 2, 3, 5}), LzwStop::ImageFull, 3},
        {"full without an end code", 3, 1, 2, codes({4, 1, 2, 3}), LzwStop::ImageFull, 3},
        {"one-pixel image full after its first code", 1, 1, 2, codes({4, 2, 5}), LzwStop::ImageFull, 1},
        {"string runs past the last pixel", 3, 1, 2, codes({4, 1, 2, 6, 5}), LzwStop::ImageFull, 3},
        {"code being defined runs past the last pixel", 2, 1, 2, codes({4, 1, 6, 5}), LzwStop::ImageFull, 2},
        {"literals first", 64, 64, 8, LzwEncoder(8).Encode(noise), LzwStop::ImageFull, 64 * 64},
        {"end code as the first code", 2, 1, 2, codes({4, 5}), LzwStop::EndCode, 0},
        {"end code before the last pixel", 2, 2, 2, codes({4, 1, 5}), LzwStop::EndCode, 1},
        {"end code right after a clear", 4, 1, 2, codes({4, 1, 2, 4, 5}), LzwStop::EndCode, 2},
        {"code past the next free entry", 5, 1, 2, codes({4, 1, 2, 3, 9, 5}), LzwStop::BadCode, 3},
        {"first code past the end code", 2, 1, 2, codes({4, 7, 5}), LzwStop::BadCode, 0},
        // Right after a clear there is no previous string to define the next entry from.
        {"string code right after a clear", 2, 1, 2, codes({4, 1, 4, 6, 5}), LzwStop::BadCode, 1},
        {"no code data", 2, 1, 2, {}, LzwStop::DataRanOut, 0},
        // 6 bits of clear codes leave 2 bits in the byte, too few for a 3-bit code.
        {"data ends after clear codes", 2, 1, 2, codes({4, 4}), LzwStop::DataRanOut, 0},
        // 3 + 3 + 3 + 3 + 4 bits fill two bytes, so no padding bit reads as a code.
        {"data ends inside the image", 3, 2, 2, codes({4, 1, 2, 3, 1}), LzwStop::DataRanOut, 4},
        // Clear 2 and the literal 1 are 2 bits wide; 0 and entry 4 ("1 0") are 3 bits wide.
        {"minimum code size 1", 4, 1, 1, LzwEncoder::PackCodes(1, std::vector<int>{2, 1, 0, 4, 3}), LzwStop::ImageFull, 4},
        {"minimum code size 0", 2, 1, 0, codes({4, 1, 2, 5}), LzwStop::BadCodeSize, 0},
        {"minimum code size 12", 2, 1, 12, codes({4, 1, 2, 5}), LzwStop::BadCodeSize, 0},
    };
    for (const Case& c : cases) {
        const std::size_t pixelCount = static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height);
        const LzwResult got = DecodeChained(c.data, c.minCodeSize, pixelCount);
        EXPECT_TRUE(got.stop == c.stop && got.pixels == c.pixels)
            << c.name << ": DecodeLzw got " << Describe(got.pixels, got.stop) << ", want " << Describe(c.pixels, c.stop);

        // The GIF decoder keeps the same reason for the image it makes of the same codes.
        GifBuilder shape;
        shape.Screen(static_cast<std::uint16_t>(c.width), static_cast<std::uint16_t>(c.height)).GlobalTable(256);
        shape.Image({.width = static_cast<std::uint16_t>(c.width),
                     .height = static_cast<std::uint16_t>(c.height),
                     .minCodeSize = c.minCodeSize,
                     .rawData = c.data});
        IndexedImage image;
        GifDecodeError error = GifDecodeError::NotGif;
        LzwStop kept = c.stop == LzwStop::ImageFull ? LzwStop::EndCode : LzwStop::ImageFull;
        if (c.stop == LzwStop::BadCodeSize) {
            // Codes that cannot be read at all make no image: the decode fails.
            EXPECT_FALSE(DecodeGif(shape.Build(), image, &error, &kept)) << c.name;
            EXPECT_EQ(error, GifDecodeError::BadCodeSize) << c.name;
            continue;
        }
        ASSERT_TRUE(DecodeGif(shape.Build(), image, &error, &kept)) << c.name;
        EXPECT_EQ(kept, c.stop) << c.name << ": DecodeGif got " << testing::PrintToString(kept) << ", want "
                                << testing::PrintToString(c.stop);
        EXPECT_EQ(image.rowDecoded.empty(), c.stop == LzwStop::ImageFull)
            << c.name << ": only a full image has every pixel decoded";
    }
}

TEST(GifLzwStop, NoChainOrNoRoomDecodesNothing)
{
    Bytes out(2 + plat::codecs::kLzwOutputSlack);
    LzwResult got = DecodeLzw({}, 2, out);
    EXPECT_TRUE(got.pixels == 0 && got.stop == LzwStop::DataRanOut) << "got " << Describe(got.pixels, got.stop);

    const Bytes chain = fixture::SubBlockChain(LzwEncoder::PackCodes(2, std::vector<int>{4, 1, 2, 5}));
    Bytes noRoom(plat::codecs::kLzwOutputSlack - 1);
    got = DecodeLzw(chain, 2, noRoom);
    EXPECT_TRUE(got.pixels == 0 && got.stop == LzwStop::ImageFull) << "got " << Describe(got.pixels, got.stop);
}

TEST(GifLzwStop, ACutInTheCodeDataRunsOutUntilTheLastPixelIsThere)
{
    // Every prefix of a file that ends inside the image data: the data runs out, until the cut
    // comes late enough for the last pixel, and from then on the image is full. An interlaced
    // image and small sub-blocks put the cut at every kind of place in the chain.
    const int width = 13;
    const int height = 11;
    const Bytes gif = GifBuilder()
                          .Screen(width, height)
                          .GlobalTable(8)
                          .Image({.width = width,
                                  .height = height,
                                  .interlaced = true,
                                  .minCodeSize = 3,
                                  .rawData = LzwEncoder(3).Encode(fixture::NoisePixels(width, height, 8, 17)),
                                  .subBlockSize = 7})
                          .Build();
    const std::size_t codeSizeByte = 13 + 24 + 10;

    bool full = false;
    for (std::size_t n = codeSizeByte + 1; n <= gif.size(); ++n) {
        IndexedImage image;
        LzwStop stop = LzwStop::BadCodeSize;
        ASSERT_TRUE(DecodeGif(std::span(gif).first(n), image, nullptr, &stop)) << n;
        if (full) {
            ASSERT_EQ(stop, LzwStop::ImageFull) << "a longer cut of " << n << " bytes";
            continue;
        }
        ASSERT_TRUE(stop == LzwStop::DataRanOut || stop == LzwStop::ImageFull)
            << "cut at " << n << " bytes: got " << testing::PrintToString(stop);
        ASSERT_EQ(image.rowDecoded.empty(), stop == LzwStop::ImageFull) << n;
        full = stop == LzwStop::ImageFull;
    }
    EXPECT_TRUE(full);
}

}  // namespace
