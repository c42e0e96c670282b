/*
 * Turns a DIB, with or without a BMP file header, into rows of 0xAARRGGBB pixels, top row first.
 * Both decoding entry points meet in DecodeDibWithHint, which parses the header, locates the
 * colour table and pixels, checks sizes, allocates the image, and then runs either the plain row
 * decoder or the run-length one. Transparency is settled last, from the alpha channel or an icon's
 * AND mask. The parsed DibHeader carries everything between the steps, and later steps rely on the
 * checks ParseHeader made, so the order matters. Unusable input gives an empty optional.
 */
#include "platform/codecs/BmpDecoder.h"

#include "platform/codecs/ByteOrder.h"
#include "platform/codecs/OpacityScan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>

namespace plat::codecs {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;

// ORed onto a 24-bit colour to make it opaque; an all-zero pixel, by contrast, is fully
// transparent.
constexpr std::uint32_t kOpaqueBlack = 0xFF000000;

// One channel of a 16- or 32-bit pixel, scaled to 8 bits whatever the mask's width.
class ChannelMask {
public:
    ChannelMask() = default;
    // For 0x03E0 the shift is 5 and the maximum 31. A zero mask has to skip countr_zero, which
    // would return 32, an undefined shift for a 32-bit value. The members initialise in
    // declaration order, so shift must stay declared before maximum.
    explicit ChannelMask(std::uint32_t mask)
        : mask(mask), shift(mask != 0 ? std::countr_zero(mask) : 0), maximum(mask >> shift)
    {
    }

    bool Present() const { return mask != 0; }

    // Scales with rounding: a 5-bit 16 gives (16 * 255 + 15) / 31 = 132, and 31 gives 255. The
    // result cannot exceed 255, because the value's bits are a subset of the maximum's, even for a
    // mask with gaps.
    std::uint32_t Extract(std::uint32_t pixel) const
    {
        // A channel without a mask reads as 0; this also keeps the division below from dividing by
        // zero.
        if (maximum == 0) return 0;
        // 64 bits, because a wide mask's value times 255 overflows 32.
        std::uint64_t value = (pixel & mask) >> shift;
        return static_cast<std::uint32_t>((value * 255 + maximum / 2) / maximum);
    }

private:
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t maximum = 0;
};

struct PixelMasks {
    ChannelMask red;
    ChannelMask green;
    ChannelMask blue;
    ChannelMask alpha;

    // Packs without masking, relying on Extract to stay within 8 bits. A missing alpha mask means
    // opaque, whereas a missing colour mask means 0.
    std::uint32_t Convert(std::uint32_t pixel) const
    {
        std::uint32_t a = alpha.Present() ? alpha.Extract(pixel) : 0xFF;
        return (a << 24) | (red.Extract(pixel) << 16) | (green.Extract(pixel) << 8) | blue.Extract(pixel);
    }
};

// What ParseHeader learned, in 64-bit fields so that offsets and products of file-supplied counts
// can be computed before they are compared with the data size.
struct DibHeader {
    std::size_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // the picture's rows (half the header's for an icon image)
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
    std::uint64_t tableOffset = 0;         // after the header and any masks stored apart from it
    std::uint64_t tableEntries = 0;        // entries the file holds, used or not
    std::uint64_t entrySize = 4;

    bool Compressed() const { return compression == kBiRle8 || compression == kBiRle4; }
    bool Indexed() const { return bitCount <= 8; }
};

bool IsInfoHeaderSize(std::size_t size)
{
    return size == kInfoHeaderSize || size == 52 || size == 56 || size == 108 || size == 124;
}

// Limits the bit counts to those the decoders have a case for; DecodeRows takes whatever is not 1,
// 4, 8, 16 or 24 to be 32.
bool DepthFitsCompression(const DibHeader& header, DibLayout layout)
{
    switch (header.compression) {
    case kBiRgb:
        switch (header.bitCount) {
        case 1: case 4: case 8: case 16: case 24: case 32: return true;
        default: return false;
        }
    case kBiRle8:
    case kBiRle4:
        // Run-length data is bottom-up by definition, and an icon's AND mask could not be
        // found behind it.
        return header.bitCount == (header.compression == kBiRle8 ? 8 : 4) && !header.topDown &&
               layout == DibLayout::Bitmap;
    case kBiBitfields:
    case kBiAlphaBitfields:
        return header.bitCount == 16 || header.bitCount == 32;
    default:
        return false;
    }
}

// Reads the header and the masks, checks that the picture is one this decoder reads and that
// its size is allowed. Nothing of the picture's size is allocated here.
std::optional<DibHeader> ParseHeader(std::span<const std::uint8_t> dib, DibLayout layout)
{
    // The size field comes first and decides which layout the remaining fields have, so it is read
    // before the full header is known to be present.
    if (dib.size() < 4) return std::nullopt;
    DibHeader header;
    header.headerSize = LoadU32Le(dib, 0);
    std::int64_t storedHeight = 0;
    std::uint32_t colorsUsed = 0;
    if (header.headerSize == kCoreHeaderSize) {
        if (dib.size() < kCoreHeaderSize) return std::nullopt;
        // Core header dimensions are unsigned 16-bit, so such a bitmap is never top-down. Its
        // colour table has 3-byte entries instead of 4.
        header.width = LoadU16Le(dib, 4);
        storedHeight = LoadU16Le(dib, 6);
        header.bitCount = LoadU16Le(dib, 10);
        header.entrySize = 3;
        // Checked here because DepthFitsCompression would also let 16 and 32 bits through for the
        // plain compression a core header implies.
        if (header.bitCount != 1 && header.bitCount != 4 && header.bitCount != 8 && header.bitCount != 24)
            return std::nullopt;
    } else if (IsInfoHeaderSize(header.headerSize)) {
        if (dib.size() < header.headerSize) return std::nullopt;
        header.width = LoadI32Le(dib, 4);
        storedHeight = LoadI32Le(dib, 8);
        header.bitCount = LoadU16Le(dib, 14);
        header.compression = LoadU32Le(dib, 16);
        colorsUsed = LoadU32Le(dib, 32);
    } else {
        return std::nullopt;
    }

    header.topDown = storedHeight < 0;
    // The height was widened to 64 bits first, so negating the smallest 32-bit value does not
    // overflow: -2147483648 becomes 2147483648.
    header.height = header.topDown ? -storedHeight : storedHeight;
    if (layout == DibLayout::IconImage) {
        if (header.topDown) return std::nullopt;
        // A stored height of 64 describes a 32-row picture. This must come before the size check
        // and everything computed from the height.
        header.height /= 2;
    }
    if (!PictureSizeAllowed(header.width, header.height)) return std::nullopt;
    if (!DepthFitsCompression(header, layout)) return std::nullopt;

    // Moves past masks stored behind a 40-byte header: three of them put the colour table at 52,
    // four at 56. Larger headers hold the masks inside their own size, so nothing is added.
    std::uint64_t afterHeader = header.headerSize;
    if (header.compression == kBiBitfields || header.compression == kBiAlphaBitfields) {
        if (header.headerSize >= 52) {
            // The later headers carry the masks themselves.
            for (std::size_t i = 0; i < 3; ++i) header.masks[i] = LoadU32Le(dib, 40 + 4 * i);
            if (header.headerSize >= 56) header.masks[3] = LoadU32Le(dib, 52);
        } else {
            std::size_t count = header.compression == kBiAlphaBitfields ? 4 : 3;
            if (dib.size() < afterHeader + 4 * count) return std::nullopt;
            for (std::size_t i = 0; i < count; ++i) header.masks[i] = LoadU32Le(dib, afterHeader + 4 * i);
            afterHeader += 4 * count;
        }
    } else if (header.bitCount == 16) {
        // Plain 16-bit pixels are 5-5-5 with the top bit ignored.
        header.masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else if (header.bitCount == 32) {
        // The high byte counts as alpha for icon images alone; a zero mask makes Convert return
        // opaque pixels.
        header.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, layout == DibLayout::IconImage ? 0xFF000000u : 0u};
    }

    header.tableOffset = afterHeader;
    // A zero count means a full table, for example 16 entries at 4 bits. A count larger than the
    // depth can index is kept as it is, because the extra entries still push the pixels back;
    // ReadPalette limits what it reads.
    if (header.Indexed())
        header.tableEntries = colorsUsed != 0 ? colorsUsed : (std::uint64_t{1} << header.bitCount);
    else
        header.tableEntries = colorsUsed;  // an optional palette that still takes its room
    return header;
}

struct Palette {
    std::array<std::uint32_t, 256> colors;
};

// Fails when the entries it needs run past the data. DecodeDibWithHint must have adjusted
// tableEntries to the pixel offset before this call, or pixel bytes could be read as colours.
std::optional<Palette> ReadPalette(std::span<const std::uint8_t> dib, const DibHeader& header)
{
    Palette palette;
    // Filled up front so that an index beyond the stored entries still finds a defined colour.
    palette.colors.fill(kOpaqueBlack);
    if (!header.Indexed()) return palette;
    // At most 256, since indexed depths stop at 8 bits, so the loop stays inside the array.
    std::uint64_t used = std::min<std::uint64_t>(header.tableEntries, std::uint64_t{1} << header.bitCount);
    if (header.tableOffset + used * header.entrySize > dib.size()) return std::nullopt;
    for (std::uint64_t i = 0; i < used; ++i) {
        std::size_t at = static_cast<std::size_t>(header.tableOffset + i * header.entrySize);
        // Entries are stored blue, green, red; a fourth byte, if there is one, is ignored.
        palette.colors[i] = kOpaqueBlack | (std::uint32_t{dib[at + 2]} << 16) | (std::uint32_t{dib[at + 1]} << 8) |
                            dib[at];
    }
    return palette;
}

std::uint64_t RowStride(std::int64_t width, int bitCount)
{
    // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, which round up to 4
    // words, or 16 bytes.
    return ((static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 31) / 32) * 4;
}

// Bytes a stack of rows needs when only the last row's padding may be missing.
std::uint64_t RowsExtent(std::int64_t width, std::int64_t height, int bitCount)
{
    // Two rows of 5 pixels at 24 bits need 16 + 15 = 31 bytes, not 32. The height must be at least
    // 1, or the unsigned subtraction wraps.
    std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 7) / 8;
    return RowStride(width, bitCount) * static_cast<std::uint64_t>(height - 1) + rowBytes;
}

// The caller has checked that every row is there.
void DecodeRows(std::span<const std::uint8_t> bits, const DibHeader& header, const Palette& palette,
                const PixelMasks& masks, RgbaImage& image)
{
    const std::uint64_t stride = RowStride(header.width, header.bitCount);
    const auto width = static_cast<std::size_t>(header.width);
    for (std::int64_t fileRow = 0; fileRow < header.height; ++fileRow) {
        const std::uint8_t* src = bits.data() + static_cast<std::size_t>(fileRow) * stride;
        // File rows run upwards unless the header says top-down, while the image stores its top
        // row first.
        std::int64_t y = header.topDown ? fileRow : header.height - 1 - fileRow;
        std::uint32_t* dst = image.pixels.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) {
            switch (header.bitCount) {
            // The leftmost pixel is in the highest bit: x = 10 reads bit 5 of byte 1. The 4-bit
            // case likewise takes the high nibble first.
            case 1: dst[x] = palette.colors[(src[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: dst[x] = palette.colors[(src[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF]; break;
            case 8: dst[x] = palette.colors[src[x]]; break;
            case 16: dst[x] = masks.Convert(static_cast<std::uint32_t>(src[2 * x] | (src[2 * x + 1] << 8))); break;
            case 24:
                dst[x] = kOpaqueBlack | (std::uint32_t{src[3 * x + 2]} << 16) | (std::uint32_t{src[3 * x + 1]} << 8) |
                         src[3 * x];
                break;
            default:
                dst[x] = masks.Convert(LoadU32Le(std::span<const std::uint8_t>(src + 4 * x, 4), 0));
                break;
            }
        }
    }
}

// Run-length data, bottom-up. Every pixel starts transparent; only the runs paint.
void DecodeRunLength(std::span<const std::uint8_t> bits, const DibHeader& header, const Palette& palette,
                     RgbaImage& image)
{
    const bool nibbles = header.compression == kBiRle4;
    const std::int64_t width = header.width;
    const std::int64_t height = header.height;
    // In RLE4 an encoded run alternates the two nibbles of its byte, so count 5 with value 0x12
    // paints 1 2 1 2 1. In RLE8 the byte is the index itself.
    auto indexAt = [nibbles](std::uint8_t byte, std::int64_t i) -> std::uint8_t {
        if (!nibbles) return byte;
        return static_cast<std::uint8_t>(i % 2 == 0 ? byte >> 4 : byte & 0xF);
    };

    std::int64_t x = 0;
    std::int64_t y = 0;  // counted from the bottom row
    std::size_t pos = 0;
    // The test on y also guards the row pointer below, since a delta can move y past the top of
    // the picture. Too few bytes for another pair ends decoding with what has been painted so far.
    while (y < height && pos + 2 <= bits.size()) {
        std::uint8_t count = bits[pos];
        std::uint8_t value = bits[pos + 1];
        pos += 2;
        std::uint32_t* row = image.pixels.data() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width);
        if (count != 0) {
            for (std::int64_t i = 0; i < count && x + i < width; ++i) row[x + i] = palette.colors[indexAt(value, i)];
            // Advances by the full count even when the run was clipped, so further runs on this
            // line stay off the right edge until an end of line resets x.
            x += count;
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (pos + 2 > bits.size()) return;
            // A delta moves right and up from the current position without painting; x is not
            // reset, unlike at an end of line.
            x += bits[pos];
            y += bits[pos + 1];
            pos += 2;
        } else {
            // Absolute run: `value` indices, padded to a 16-bit boundary.
            std::size_t byteCount = nibbles ? (value + 1u) / 2 : value;
            for (std::int64_t i = 0; i < value; ++i) {
                std::size_t at = pos + static_cast<std::size_t>(nibbles ? i / 2 : i);
                // Tested for each index, so a truncated run keeps the pixels it did supply.
                // Indices beyond the right edge are still walked, though not painted.
                if (at >= bits.size()) return;
                if (x + i < width) row[x + i] = palette.colors[indexAt(bits[at], i)];
            }
            x += value;
            // Five RLE4 indices take 3 bytes and skip 4. The skip may leave pos one past the end
            // when the final pad byte is absent, which the loop condition tolerates.
            pos += (byteCount + 1) & ~std::size_t{1};
        }
    }
}

// Pixels under a set AND-mask bit become transparent.
bool ApplyAndMask(std::span<const std::uint8_t> mask, const DibHeader& header, RgbaImage& image)
{
    // Mask rows have their own stride at 1 bit a pixel, so a picture 33 pixels wide uses 8 bytes a
    // row.
    if (mask.size() < RowsExtent(header.width, header.height, 1)) return false;
    const std::uint64_t stride = RowStride(header.width, 1);
    const auto width = static_cast<std::size_t>(header.width);
    for (std::int64_t fileRow = 0; fileRow < header.height; ++fileRow) {
        const std::uint8_t* src = mask.data() + static_cast<std::size_t>(fileRow) * stride;
        // Always flipped, because ParseHeader refuses top-down icon images.
        std::uint32_t* dst = image.pixels.data() + static_cast<std::size_t>(header.height - 1 - fileRow) * width;
        for (std::size_t x = 0; x < width; ++x)
            if ((src[x / 8] >> (7 - x % 8)) & 1) dst[x] = 0;
    }
    return true;
}

// Tells a channel that was really filled in from one left at zero throughout; one nonzero alpha is
// enough.
bool AnyAlpha(std::span<const std::uint32_t> pixels)
{
    for (std::uint32_t pixel : pixels)
        if ((pixel >> 24) != 0) return true;
    return false;
}

std::optional<RgbaImage> DecodeDibWithHint(std::span<const std::uint8_t> dib, DibLayout layout,
                                           std::optional<std::uint64_t> bitsOffsetHint)
{
    std::optional<DibHeader> parsed = ParseHeader(dib, layout);
    if (!parsed) return std::nullopt;
    DibHeader& header = *parsed;
    // Cannot overflow: the entry count comes from a 32-bit field and an entry has at most 4 bytes.
    std::uint64_t bitsOffset = header.tableOffset + header.tableEntries * header.entrySize;
    // The hint counts from the start of the DIB. Requiring it to be at or past the table keeps the
    // subtraction below from wrapping. With the table at 40 and a hint of 104, at most 16
    // four-byte entries remain, even if 256 were declared.
    if (bitsOffsetHint && *bitsOffsetHint >= header.tableOffset && *bitsOffsetHint < dib.size()) {
        // Writers that store fewer colours than they declare still put the pixels where the
        // file header says.
        header.tableEntries = std::min(header.tableEntries, (*bitsOffsetHint - header.tableOffset) / header.entrySize);
        bitsOffset = *bitsOffsetHint;
    }
    // An offset equal to the size passes and leaves no pixel bytes: uncompressed pictures then
    // fail the extent check, while a run-length one comes out fully transparent.
    if (bitsOffset > dib.size()) return std::nullopt;
    std::optional<Palette> palette = ReadPalette(dib, header);
    if (!palette) return std::nullopt;
    std::span<const std::uint8_t> bits = dib.subspan(static_cast<std::size_t>(bitsOffset));

    // Checked before the pixels are allocated, so a bare header of a large picture costs
    // nothing.
    if (!header.Compressed() && bits.size() < RowsExtent(header.width, header.height, header.bitCount))
        return std::nullopt;

    RgbaImage image;
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    // The zero fill is what leaves pixels skipped by run-length data transparent; DecodeRows
    // overwrites every pixel.
    image.pixels.assign(static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height), 0);

    PixelMasks masks{ChannelMask(header.masks[0]), ChannelMask(header.masks[1]), ChannelMask(header.masks[2]),
                     ChannelMask(header.masks[3])};
    if (header.Compressed())
        DecodeRunLength(bits, header, *palette, image);
    else
        DecodeRows(bits, header, *palette, masks, image);

    // Must be judged before the opaque fill below, which would make any channel look used.
    bool alphaUsed = masks.alpha.Present() && AnyAlpha(image.pixels);
    if (masks.alpha.Present() && !alphaUsed)
        for (std::uint32_t& pixel : image.pixels) pixel |= kOpaqueBlack;
    // An icon with alpha of its own never consults the AND mask, so that mask may even be absent.
    if (layout == DibLayout::IconImage && !alphaUsed) {
        // The mask follows the colour rows, the last one padded.
        const std::uint64_t colorBytes =
            RowStride(header.width, header.bitCount) * static_cast<std::uint64_t>(header.height);
        // The earlier extent check let the last row's padding be missing, so the full stride can
        // reach past the data, and subspan requires an offset within it.
        if (colorBytes > bits.size()) return std::nullopt;
        if (!ApplyAndMask(bits.subspan(static_cast<std::size_t>(colorBytes)), header, image)) return std::nullopt;
    }
    // Taken from the finished pixels, so transparency from the AND mask or from run-length gaps
    // counts as well.
    image.hasAlpha = AnyPixelTranslucent(image.pixels);
    return image;
}

}  // namespace

std::optional<RgbaImage> DecodeDib(std::span<const std::uint8_t> dib, DibLayout layout)
{
    // Running out of memory is reported like undecodable data; other exceptions would pass
    // through.
    try {
        return DecodeDibWithHint(dib, layout, std::nullopt);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<RgbaImage> DecodeBmp(std::span<const std::uint8_t> file)
{
    if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    // The pixel offset counts from the start of the file, so 54 becomes a hint of 40 within the
    // DIB. A value below 14 would wrap when reduced and is dropped, leaving the pixels to follow
    // the declared table.
    std::uint32_t pixelOffset = LoadU32Le(file, 10);
    std::optional<std::uint64_t> hint;
    if (pixelOffset >= kFileHeaderSize) hint = pixelOffset - kFileHeaderSize;
    try {
        return DecodeDibWithHint(file.subspan(kFileHeaderSize), DibLayout::Bitmap, hint);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// Applies the same header checks as decoding but looks at neither colour table nor pixels, so a
// result here does not promise that DecodeDib will succeed.
std::optional<DibInfo> ReadDibInfo(std::span<const std::uint8_t> dib, DibLayout layout)
{
    std::optional<DibHeader> header = ParseHeader(dib, layout);
    if (!header) return std::nullopt;
    return DibInfo{static_cast<int>(header->width), static_cast<int>(header->height), header->bitCount};
}

}  // namespace plat::codecs
