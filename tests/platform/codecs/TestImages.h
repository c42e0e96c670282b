// Builders for the small pictures the decoder tests feed in, and checks shared by them.
#pragma once

#include "platform/codecs/DecodedImage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace imagetest {

using Bytes = std::vector<std::uint8_t>;

// Little-endian byte output.
class ByteWriter {
public:
    ByteWriter& U8(std::uint8_t value);
    ByteWriter& U16(std::uint16_t value);
    ByteWriter& U32(std::uint32_t value);
    ByteWriter& Append(std::span<const std::uint8_t> bytes);
    ByteWriter& Append(std::initializer_list<std::uint8_t> bytes);
    void PatchU32(std::size_t offset, std::uint32_t value);
    std::size_t Size() const { return bytes.size(); }
    const Bytes& Data() const { return bytes; }

private:
    Bytes bytes;
};

// A DIB as the tests describe it; the builders lay it out.
struct DibSpec {
    std::uint32_t headerSize = 40;  // 12, 40, 52, 56, 108 or 124
    std::int32_t width = 1;
    std::int32_t height = 1;        // as stored: negative for top-down, doubled for icons
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> masks{};  // inside the header from 52 bytes on, else after it
    std::vector<std::uint32_t> palette{};  // 0x00RRGGBB
    Bytes bits{};                          // pixel data exactly as stored, padding included
};

Bytes BuildDib(const DibSpec& shape);
// With the 14-byte file header; `gap` unused bytes go between the tables and the pixels.
Bytes BuildBmp(const DibSpec& shape, std::size_t gap = 0);

struct IconEntry {
    Bytes image{};
    std::uint8_t width = 0;  // as the directory claims it
    std::uint8_t height = 0;
    std::uint16_t planesOrHotSpotX = 1;
    std::uint16_t bitCountOrHotSpotY = 0;
};
Bytes BuildIconFile(std::uint16_t type, const std::vector<IconEntry>& entries);

// An icon image of one colour: a 24-bit XOR bitmap and an all-clear AND mask.
Bytes SolidIconDib(int width, int height, int bitCount, std::uint32_t rgb);

struct PngSpec {
    int width = 1;
    int height = 1;
    int colorType = 6;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    Bytes rows{};                          // height rows as stored, without filter bytes
    std::vector<std::uint32_t> palette{};  // 0x00RRGGBB
    Bytes paletteAlpha{};                  // tRNS of a palette image
    std::optional<std::uint16_t> transparentGray{};
    std::optional<std::array<std::uint16_t, 3>> transparentRgb{};
};
Bytes WritePng(const PngSpec& shape);
// Signature, an IHDR of the given size (8-bit RGBA) with a valid CRC, and IEND.
Bytes PngHeaderOnly(std::uint32_t width, std::uint32_t height);

struct JpegSpec {
    int width = 8;
    int height = 8;
    int components = 3;  // 1 gray, 3 RGB, 4 CMYK (stored as Adobe does: inverted)
    bool progressive = false;
    int quality = 95;
    Bytes samples{};     // width * height * components
};
Bytes WriteJpeg(const JpegSpec& shape);

// Rows of letters, top row first; each letter is looked up in the legend.
std::vector<std::uint32_t> Pixels(std::initializer_list<std::string_view> rows, const std::map<char, std::uint32_t>& legend);

// Decodes every prefix of `file` (each in its own allocation, so a read past its end is seen
// by the address sanitizer), then the file with each byte in turn replaced by a few values.
// Every result must be a failure or a consistent picture; `check` may look closer.
using Decoder = std::function<std::optional<plat::codecs::RgbaImage>(std::span<const std::uint8_t>)>;
void SweepDamage(const Bytes& file, const Decoder& decode,
                 const std::function<void(const plat::codecs::RgbaImage&, std::size_t prefix)>& checkPrefix = {});

}  // namespace imagetest
