// Writes GIF files from a description in code, for tests, benchmarks and tools.
//
//     fixture::GifBuilder gif;
//     gif.Screen(218, 80).GlobalTable(256).Loop(0);
//     for (int i = 0; i < 38; ++i)
//         gif.Frame({.disposal = 2, .delay = 10, .transparentIndex = 0}, {.width = 218, .height = 80});
//     std::vector<std::uint8_t> bytes = gif.Build();
//     fixture::GifFile file = gif.BuildFile();  // the same bytes, and where each block went
//
// Blocks are written in the order they are added; the trailer is added at the end unless
// Trailer() placed one already or NoTrailer() was asked for. Image data is real LZW data
// (LzwEncoder), so a decoder sees the pixels that were described. Every field a decoder or
// scanner might trip over can be set to a wrong value on purpose (block size bytes, packed
// bytes, raw bytes in place of a block, truncation, single patched bytes).
#pragma once

#include "tools/support/LzwEncoder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fixture {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    // 0x00RRGGBB, the way a decoded palette holds it.
    constexpr std::uint32_t Packed() const { return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b; }
};

// A colour table of `entries` distinct, repeatable colours (entries: 2, 4, ..., 256). Entry i
// has the colour of entry (first + i) % 256 of MakePalette(256), so that tables of different
// `first` tell apart which one a decoder used.
std::vector<Rgb> MakePalette(int entries, int first = 0);

// width x height indices below `colors` that compress badly, to fill the LZW code table.
std::vector<std::uint8_t> NoisePixels(int width, int height, int colors, std::uint32_t seed);

// Graphic control extension.
struct Gce {
    int disposal = 0;  // 0 to 7
    std::uint16_t delay = 0;
    bool userInput = false;
    std::optional<std::uint8_t> transparentIndex{};  // sets the transparent colour flag
    int reservedBits = 0;                            // bits 5 to 7 of the packed byte
    std::uint8_t blockSize = 4;                      // anything else is damage
};

struct ImageSpec {
    std::uint16_t left = 0;
    std::uint16_t top = 0;
    std::uint16_t width = 1;
    std::uint16_t height = 1;
    int localTable = 0;              // entries of a generated local colour table; 0: none
    std::vector<Rgb> localColors{};  // or the local table's colours (padded to a power of two)
    bool interlaced = false;         // the rows are stored in interlaced order
    bool sorted = false;
    // The LZW minimum code size byte; unset: enough bits for the colour count, at least 2.
    // With rawData any value can be written, the invalid ones too.
    std::optional<int> minCodeSize{};
    LzwEncoder::FullTable whenFull = LzwEncoder::FullTable::Clear;
    std::vector<std::uint8_t> pixels{};                  // width * height indices, top row first; empty: a pattern
    int patternSeed = -1;                                // -1: the image's ordinal in the file
    std::optional<std::vector<std::uint8_t>> rawData{};  // compressed data to write instead of encoding
    std::size_t subBlockSize = 255;                      // 1 to 255
    std::optional<std::uint8_t> packedOverride{};        // the descriptor's packed byte, as given
};

// An image of one colour index over its whole rectangle, to be drawn on or shown as it is.
ImageSpec SolidImage(int left, int top, int width, int height, std::uint8_t index = 0);

struct PlainTextSpec {
    std::uint16_t gridLeft = 0;
    std::uint16_t gridTop = 0;
    std::uint16_t gridWidth = 8;
    std::uint16_t gridHeight = 8;
    std::uint8_t cellWidth = 8;
    std::uint8_t cellHeight = 8;
    std::uint8_t foreground = 1;
    std::uint8_t background = 0;
    std::string text = "A";
    std::uint8_t blockSize = 12;
};

struct ApplicationSpec {
    std::string identifier = "NETSCAPE";                 // written as 8 bytes (cut or padded with spaces)
    std::string authentication = "2.0";                  // written as 3 bytes
    std::vector<std::vector<std::uint8_t>> subBlocks{};  // each 1 to 255 bytes
    std::uint8_t blockSize = 11;
};

enum class BlockType {
    Header,
    ScreenDescriptor,
    GlobalColorTable,
    Application,
    Comment,
    GraphicControl,
    PlainText,
    Image,
    Trailer,
    Raw,
};

struct BlockRecord {
    BlockType type;
    std::size_t offset;       // of the block's first byte
    std::size_t length;       // every byte of the block, its sub-block chain included
    std::size_t chainOffset;  // where its data sub-blocks begin; 0 for blocks without them
    std::size_t End() const { return offset + length; }
};

struct GifFile {
    std::vector<std::uint8_t> bytes;
    // Every block in file order, as laid out before TruncateAt cut the bytes.
    std::vector<BlockRecord> blocks;

    // The n-th block of the type, counted from 0; throws std::out_of_range when missing.
    const BlockRecord& Nth(BlockType type, std::size_t n = 0) const;
    std::size_t Count(BlockType type) const;
};

class GifBuilder {
public:
    GifBuilder& Signature(std::string_view three);  // "GIF"
    GifBuilder& Version(std::string_view three);    // "89a" unless told
    GifBuilder& Screen(std::uint16_t width, std::uint16_t height);
    GifBuilder& Background(std::uint8_t index);
    GifBuilder& AspectRatio(std::uint8_t value);
    GifBuilder& ColorResolution(int bits);  // 1 to 8; the table's bits unless told
    GifBuilder& GlobalTable(int entries);   // 2, 4, ..., 256 generated colours
    GifBuilder& GlobalTable(std::vector<Rgb> colors, bool sorted = false);
    GifBuilder& ScreenPacked(std::uint8_t packed);  // overrides the computed packed byte

    GifBuilder& Loop(std::uint16_t count);  // NETSCAPE2.0 loop count, 0 = for ever
    GifBuilder& Application(ApplicationSpec shape);
    GifBuilder& Comment(std::string_view text, std::size_t subBlockSize = 255);
    GifBuilder& GraphicControl(Gce gce);
    GifBuilder& PlainText(PlainTextSpec shape);
    GifBuilder& Image(ImageSpec image);
    GifBuilder& Frame(ImageSpec image);           // an image without a graphic control extension
    GifBuilder& Frame(Gce gce, ImageSpec image);  // a graphic control extension and its image
    GifBuilder& Raw(std::vector<std::uint8_t> bytes);
    GifBuilder& Trailer();

    GifBuilder& NoTrailer();
    GifBuilder& TruncateAt(std::size_t size);  // keep only the first `size` bytes
    GifBuilder& Patch(std::size_t offset, std::uint8_t value);

    std::vector<std::uint8_t> Build() const;
    GifFile BuildFile() const;

private:
    struct CommentSpec {
        std::string text;
        std::size_t subBlockSize;
    };
    struct TrailerSpec {};
    struct RawSpec {
        std::vector<std::uint8_t> bytes;
    };
    using Block = std::variant<ApplicationSpec, CommentSpec, Gce, PlainTextSpec, ImageSpec, TrailerSpec, RawSpec>;

    std::string signature = "GIF";
    std::string version = "89a";
    std::uint16_t screenWidth = 1;
    std::uint16_t screenHeight = 1;
    std::uint8_t background = 0;
    std::uint8_t aspect = 0;
    std::optional<int> colorResolution;
    std::vector<Rgb> globalColors;
    bool globalSorted = false;
    std::optional<std::uint8_t> screenPacked;
    std::vector<Block> blocks;
    bool trailerPlaced = false;
    bool trailerWanted = true;
    std::optional<std::size_t> truncateAt;
    std::vector<std::pair<std::size_t, std::uint8_t>> patches;
};

}  // namespace fixture
