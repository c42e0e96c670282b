// The LZW decoder reading its codes out of the sub-block chain a window at a time: the places
// where a code is split, between sub-blocks or between one window and the next, and chains
// that end inside a code. A decoder that first joined the sub-blocks into one run never met
// the first two; here each must lose no bit, and the last must keep every whole code before it.
#include "platform/codecs/GifLzw.h"
#include "tools/support/GifBuilder.h"
#include "tools/support/SubBlockChain.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using fixture::LzwEncoder;
using fixture::SubBlockChain;
using plat::codecs::DecodeLzw;
using plat::codecs::kLzwCodeWindow;
using plat::codecs::kLzwOutputSlack;
using plat::codecs::LzwResult;
using plat::codecs::LzwStop;

struct Decoded {
    LzwResult result;
    Bytes pixels;
};

Decoded Decode(std::span<const std::uint8_t> chain, int minCodeSize, std::size_t pixelCount)
{
    Bytes out(pixelCount + kLzwOutputSlack);
    const LzwResult result = DecodeLzw(chain, minCodeSize, out);
    out.resize(result.pixels);
    return {result, out};
}

TEST(GifLzwChain, CodesSplitAcrossSubBlocksDecodeAsOneRun)
{
    // Noise fills the table, so the codes grow to 12 bits: with sub-blocks of 1 byte such a
    // code lies in two or three of them, and each size puts the borders at other bits.
    for (const int minCodeSize : {2, 8}) {
        const Bytes noise = fixture::NoisePixels(64, 64, 1 << minCodeSize, 5);
        const Bytes codes = LzwEncoder(minCodeSize).Encode(noise);
        for (const std::size_t subBlockSize : {1u, 2u, 3u, 7u, 254u, 255u}) {
            const Decoded got = Decode(SubBlockChain(codes, subBlockSize), minCodeSize, noise.size());
            EXPECT_EQ(got.result.stop, LzwStop::ImageFull) << minCodeSize << ", sub-blocks of " << subBlockSize;
            EXPECT_EQ(got.pixels, noise) << minCodeSize << ", sub-blocks of " << subBlockSize;
        }
    }
}

TEST(GifLzwChain, ACodeAcrossTheEndOfTheWindowLosesNoBit)
{
    // Code data of several windows, shifted by 0 to 7 extra clear codes of 9 bits at the start:
    // the code that runs past each window's last byte starts at every bit of a byte in turn.
    // Sub-blocks of 1 byte make a refill gather its window from thousands of them.
    const Bytes noise = fixture::NoisePixels(128, 128, 256, 9);
    const std::vector<int> encoded = LzwEncoder(8).EncodeCodes(noise);
    for (int shift = 0; shift < 8; ++shift) {
        std::vector<int> codes(static_cast<std::size_t>(shift), 256);
        codes.insert(codes.end(), encoded.begin(), encoded.end());
        const Bytes packed = LzwEncoder::PackCodes(8, codes);
        ASSERT_GT(packed.size(), 3 * kLzwCodeWindow);
        for (const std::size_t subBlockSize : {1u, 255u}) {
            const Decoded got = Decode(SubBlockChain(packed, subBlockSize), 8, noise.size());
            EXPECT_EQ(got.result.stop, LzwStop::ImageFull) << shift << " clears, sub-blocks of " << subBlockSize;
            EXPECT_EQ(got.pixels, noise) << shift << " clears, sub-blocks of " << subBlockSize;
        }
    }
}

// The three ways a chain can end: the data ends; a terminator comes, and sub-blocks after it
// hold the rest of the codes; the last size byte promises more than the data holds.
struct Ending {
    const char* name;
    Bytes (*chain)(std::span<const std::uint8_t> head, std::span<const std::uint8_t> rest, std::size_t size);
};
const Ending kEndings[] = {
    {"the data ends",
     [](std::span<const std::uint8_t> head, std::span<const std::uint8_t>, std::size_t size) {
         Bytes chain = SubBlockChain(head, size);
         chain.pop_back();
         return chain;
     }},
    {"a terminator, then the rest",
     [](std::span<const std::uint8_t> head, std::span<const std::uint8_t> rest, std::size_t size) {
         Bytes chain = SubBlockChain(head, size);
         const Bytes after = SubBlockChain(rest, size);
         chain.insert(chain.end(), after.begin(), after.end());
         return chain;
     }},
    {"a size byte past the end",
     [](std::span<const std::uint8_t> head, std::span<const std::uint8_t>, std::size_t size) {
         Bytes chain = SubBlockChain(head, size);
         chain.pop_back();
         const std::size_t last = head.size() % size == 0 ? size : head.size() % size;
         chain[chain.size() - last - 1] = 255;
         return chain;
     }},
};

TEST(GifLzwChain, AChainEndingInsideACodeKeepsEveryWholeCodeBeforeIt)
{
    // Only literals and clears, with clears often enough that the codes never widen: code i
    // lies in bits w * i to w * i + w - 1, and n code bytes hold 8n / w whole codes. With
    // 9-bit codes the cuts fall inside codes, and with 8-bit ones on a code's end, so that the
    // one code a refill brings in can be the chain's last. Cuts come at the start, around the
    // end of the first window and inside the second.
    struct Stream {
        int minCodeSize;
        int literalsPerClear;  // few enough that the table stays below 2^(minCodeSize + 1)
    };
    for (const Stream stream : {Stream{8, 250}, Stream{7, 120}}) {
        const int clear = 1 << stream.minCodeSize;
        const std::size_t width = static_cast<std::size_t>(stream.minCodeSize) + 1;
        std::vector<int> codes;
        std::size_t literalCount = 0;
        while (codes.size() * width < (kLzwCodeWindow + 1000) * 8) {
            codes.push_back(clear);
            for (int i = 0; i < stream.literalsPerClear; ++i, ++literalCount) {
                codes.push_back(static_cast<int>((codes.size() * 37) % static_cast<std::size_t>(clear)));
            }
        }
        const Bytes packed = LzwEncoder::PackCodes(stream.minCodeSize, codes);
        const std::size_t pixelCount = literalCount + 1;  // never full: the data runs out first

        const std::size_t window = kLzwCodeWindow;
        for (const std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{9}, std::size_t{1000}, window - 1,
                                      window, window + 1, window + 2, std::size_t{9 * 512}}) {
            ASSERT_LT(cut, packed.size());
            Bytes want;
            for (std::size_t i = 0; i < cut * 8 / width; ++i) {
                if (codes[i] != clear) {
                    want.push_back(static_cast<std::uint8_t>(codes[i]));
                }
            }
            const std::span<const std::uint8_t> head = std::span(packed).first(cut);
            const std::span<const std::uint8_t> rest = std::span(packed).subspan(cut);
            for (const Ending& ending : kEndings) {
                for (const std::size_t subBlockSize : {1u, 255u}) {
                    SCOPED_TRACE(testing::Message() << width << "-bit codes, " << ending.name << " after " << cut
                                                    << " bytes, sub-blocks of " << subBlockSize);
                    const Decoded got = Decode(ending.chain(head, rest, subBlockSize), stream.minCodeSize, pixelCount);
                    EXPECT_EQ(got.result.stop, LzwStop::DataRanOut);
                    EXPECT_EQ(got.pixels, want);
                }
            }
        }
    }
}

}  // namespace
