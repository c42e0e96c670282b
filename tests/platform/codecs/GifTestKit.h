// Small helpers for the decoder's tests: packing LZW codes the way the decoder reads them, a
// plain LZW encoder, assembling a one-image GIF, and cutting a file into one stream per image.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace giftest {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFileBytes(const std::filesystem::path& path);
std::string ReadFileText(const std::filesystem::path& path);

// Codes packed LSB-first at the widths the decoder expects: minCodeSize + 1 after a clear,
// one bit wider each time the table reaches a power of two, never more than 12.
Bytes PackCodes(int minCodeSize, std::span<const int> codes);

struct LzwOptions {
    bool clearFirst = true;
    // False: go on with the full table (a "deferred clear") instead of clearing it.
    bool clearWhenFull = true;
    bool endCode = true;
};

// The codes of a straightforward LZW encoder; pixels must be below 1 << minCodeSize.
std::vector<int> EncodeLzwCodes(std::span<const std::uint8_t> pixels, int minCodeSize, LzwOptions options = {});

inline Bytes EncodeLzw(std::span<const std::uint8_t> pixels, int minCodeSize, LzwOptions options = {})
{
    const std::vector<int> codes = EncodeLzwCodes(pixels, minCodeSize, options);
    return PackCodes(minCodeSize, codes);
}

// Data cut into sub-blocks of at most blockSize bytes, with the terminator.
Bytes SubBlocks(std::span<const std::uint8_t> data, std::size_t blockSize = 255);

// A colour for every i below 512 (0x00RRGGBB), all different.
std::uint32_t TestColor(int i);
// count colours TestColor(first), TestColor(first + 1), ...
std::vector<std::uint32_t> TestPalette(int count, int first = 0);

struct GraphicControl {
    bool transparent = true;
    std::uint8_t index = 0;
};

// One image on a logical screen. A colour table's size must be a power of two from 2 to 256;
// an empty one is left out.
struct GifSpec {
    int screenWidth = 0;   // 0: the image's width
    int screenHeight = 0;  // 0: the image's height
    std::vector<std::uint32_t> globalTable = TestPalette(4);
    int width = 1;
    int height = 1;
    std::vector<std::uint32_t> localTable;
    bool interlaced = false;
    std::optional<GraphicControl> control;
    Bytes beforeImage;  // raw blocks between the global table (or control extension) and the image
    int minCodeSize = 2;
    Bytes data;  // packed codes; cut into sub-blocks unless rawData
    bool rawData = false;
    bool trailer = true;
};

Bytes MakeGif(const GifSpec& shape);

// One image of a file with everything needed to draw it: a standalone stream of the file's
// header, screen descriptor and global table, the image's own blocks and a trailer, which is what
// the picture window hands to the picture service for each frame.
struct ImageStream {
    Bytes stream;
    int left = 0;
    int top = 0;
    int delay = 0;     // hundredths of a second; 0 without a graphic control extension
    int disposal = 0;  // 0 without a graphic control extension
};

struct GifFileImages {
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<ImageStream> images;
};

// Walks the blocks with their real sizes and stops at the first block it cannot follow.
GifFileImages SplitImages(std::span<const std::uint8_t> file);

}  // namespace giftest
