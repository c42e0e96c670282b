/*
 * Builds the pixel arrays of an icon or cursor, either from resource bytes or from drawn pixels,
 * and offers them for drawing. Reading a resource checks the header and the total length first,
 * then decodes the rows without further checks. Both ways fill the AND mask and the XOR image, and
 * derive the ARGB pixels from those two unless a 32-bit image brings alpha of its own. The
 * drawable form refers to the icon's own ARGB pixels through a span, so the icon must outlive it.
 */
#include "platform/user/model/IconImage.h"

#include "platform/codecs/ByteOrder.h"

#include <algorithm>
#include <array>

namespace plat::user {

namespace {

using codecs::LoadI32Le;
using codecs::LoadU16Le;
using codecs::LoadU32Le;

constexpr std::size_t kInfoHeaderSize = 40;
constexpr int kMaxSide = 256;
constexpr std::uint32_t kKeep = 0x00FFFFFF;

bool IsPng(std::span<const std::uint8_t> bytes)
{
    static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

std::size_t Stride(int width, int bitCount)
{
    // Rows are padded to 32 bits: 17 pixels of 1 bit take (17 + 31) / 32 * 4 = 4 bytes, 33 pixels
    // take 8.
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
}

// ARGB from the mask and the image, for an image without alpha of its own.
std::uint32_t MaskedArgb(std::uint32_t mask, std::uint32_t image)
{
    if (mask == 0) return 0xFF000000 | image;
    return image == 0 ? 0 : 0xFF000000;  // transparent, or inverting: opaque black
}

}  // namespace

std::optional<IconImage> IconImage::FromResource(std::span<const std::uint8_t> bytes, bool cursor)
{
    IconImage icon;
    icon.cursor = cursor;
    if (cursor) {
        if (bytes.size() < 4) return std::nullopt;
        icon.hotSpot = POINT{LoadU16Le(bytes, 0), LoadU16Le(bytes, 2)};
        // The bitmap header follows the hot spot, so all offsets below count from here for icons
        // and cursors alike.
        bytes = bytes.subspan(4);
    }
    // A PNG image would need a decoder USER does not have; the platform's oldest loaders
    // refuse them too.
    if (IsPng(bytes) || bytes.size() < kInfoHeaderSize) return std::nullopt;

    const std::uint32_t headerSize = LoadU32Le(bytes, 0);
    const std::int32_t width = LoadI32Le(bytes, 4);
    const std::int32_t doubleHeight = LoadI32Le(bytes, 8);
    const std::uint16_t planes = LoadU16Le(bytes, 12);
    const int bitCount = LoadU16Le(bytes, 14);
    const std::uint32_t compression = LoadU32Le(bytes, 16);
    const std::uint32_t colorsUsed = LoadU32Le(bytes, 32);
    // A header longer than 40 bytes is accepted; its extra fields are skipped, because the colour
    // table is looked for after the full stated length.
    if (headerSize < kInfoHeaderSize || headerSize > bytes.size() || planes != 1 || compression != 0) return std::nullopt;
    // The height counts colour and mask rows together, so a 32 x 32 icon says 64 here. A negative
    // height, which marks top-down rows, is refused.
    if (width <= 0 || width > kMaxSide || doubleHeight <= 0 || doubleHeight % 2 != 0 || doubleHeight / 2 > kMaxSide)
        return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return std::nullopt;
    const int height = doubleHeight / 2;

    // The colour table: every colour the depth can index unless the header says fewer. Deeper
    // images may carry one too (for palette displays); it is passed over.
    const std::uint32_t depthColors = bitCount <= 8 ? 1u << bitCount : 0;
    if (bitCount <= 8 && colorsUsed > depthColors) return std::nullopt;
    // Kept in 64 bits because an image of 24 or 32 bits may state any colour count: 4 * 0x40000000
    // would wrap to 0 in 32 bits and slip past the length check below.
    const std::uint64_t tableEntries = colorsUsed != 0 ? colorsUsed : depthColors;
    const std::uint64_t xorStride = Stride(width, bitCount), andStride = Stride(width, 1);
    const std::uint64_t tableAt = headerSize, xorAt = tableAt + 4 * tableEntries;
    const std::uint64_t andAt = xorAt + xorStride * static_cast<std::uint64_t>(height);
    // The mask rows come last, so this one check covers the table and both sets of rows. A 32 x 32
    // image of 4 bits needs 40 + 64 + 512 + 128 = 744 bytes.
    if (andAt + andStride * static_cast<std::uint64_t>(height) > bytes.size()) return std::nullopt;

    std::vector<std::uint32_t> palette(depthColors, 0);  // indices past the table are black
    for (std::size_t i = 0; i < palette.size() && i < tableEntries; ++i)
        palette[i] = LoadU32Le(bytes, static_cast<std::size_t>(tableAt + 4 * i)) & 0x00FFFFFF;

    icon.width = width;
    icon.height = height;
    if (!cursor) icon.hotSpot = POINT{width / 2, height / 2};
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    icon.andMask.resize(pixels);
    icon.xorImage.resize(pixels);
    icon.argb.resize(pixels);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const std::size_t fileRow = static_cast<std::size_t>(height - 1 - y);  // bottom-up
        const std::uint8_t* xorRow = bytes.data() + xorAt + fileRow * xorStride;
        const std::uint8_t* andRow = bytes.data() + andAt + fileRow * andStride;
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            std::uint32_t color = 0;
            // Below 8 bits the leftmost pixel sits in the highest bits: at 1 bit, x = 10 reads
            // byte 1 shifted right by 5; at 4 bits, an even x takes the upper half. 24-bit pixels
            // are stored blue first.
            switch (bitCount) {
            case 1: color = palette[(xorRow[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: color = palette[(xorRow[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; break;
            case 8: color = palette[xorRow[x]]; break;
            case 24: color = xorRow[3 * x] | (xorRow[3 * x + 1] << 8) | (static_cast<std::uint32_t>(xorRow[3 * x + 2]) << 16); break;
            default: {
                const std::uint32_t p = LoadU32Le(std::span<const std::uint8_t>(xorRow + 4 * x, 4), 0);
                icon.argb[at] = p;
                anyAlpha = anyAlpha || (p >> 24) != 0;
                color = p & 0x00FFFFFF;
            }
            }
            icon.xorImage[at] = color;
            icon.andMask[at] = (andRow[x / 8] >> (7 - x % 8)) & 1 ? kKeep : 0;
        }
    }
    // A 32-bit image whose alpha is zero everywhere was written without alpha: its mask rules.
    icon.alpha = anyAlpha;
    // This replaces the raw pixels stored above for a 32-bit image without alpha, and is the first
    // fill for the other depths.
    if (!icon.alpha)
        for (std::size_t i = 0; i < pixels; ++i) icon.argb[i] = MaskedArgb(icon.andMask[i], icon.xorImage[i]);
    return icon;
}

IconImage IconImage::FromPixels(int width, int height, std::span<const std::uint32_t> argb,
                                std::span<const std::uint8_t> inverted, bool cursor, POINT hotSpot)
{
    IconImage icon;
    icon.width = width;
    icon.height = height;
    icon.cursor = cursor;
    icon.hotSpot = hotSpot;
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    icon.andMask.resize(pixels);
    icon.xorImage.resize(pixels);
    icon.argb.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const bool invert = i < inverted.size() && inverted[i];
        // Either span may be shorter than the picture: pixels past its end count as transparent
        // here, and as not inverted above.
        const std::uint32_t p = i < argb.size() ? argb[i] : 0;
        // Inverting wins over the pixel's own colour: the mask stays set and the XOR image is
        // white, which flips whatever is on the screen.
        const bool opaque = (p >> 24) != 0 && !invert;
        icon.andMask[i] = opaque ? 0 : kKeep;
        icon.xorImage[i] = invert ? 0x00FFFFFF : opaque ? (p & 0x00FFFFFF) : 0;
        icon.argb[i] = MaskedArgb(icon.andMask[i], icon.xorImage[i]);
    }
    return icon;
}

gdi::MaskedImage IconImage::Drawable() const
{
    return gdi::MaskedImage{.width = width,
                            .height = height,
                            .andMask = andMask,
                            .xorImage = xorImage,
                            .argb = alpha ? std::span<const std::uint32_t>(argb) : std::span<const std::uint32_t>()};
}

}  // namespace plat::user
