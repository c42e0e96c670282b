/*
 * Picks one picture out of an icon or cursor file. DecodeIconFile walks the directory, measures
 * each entry from its image's header without decoding pixels, sorts the measured ones best first
 * and decodes down that list until one succeeds. Measuring and decoding choose between PNG and DIB
 * by the same signature test, so an image is decoded as the kind it was measured as. DecodeIco
 * runs the same path and drops the cursor details.
 */
#include "platform/codecs/IcoDecoder.h"

#include "platform/codecs/BmpDecoder.h"
#include "platform/codecs/ByteOrder.h"
#include "platform/codecs/PngDecoder.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace plat::codecs {

namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint16_t kIconType = 1;
constexpr std::uint16_t kCursorType = 2;

bool IsPng(std::span<const std::uint8_t> image)
{
    static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return image.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), image.begin());
}

// One directory entry that may be decoded. The bytes are a view into the caller's file data, which
// must outlive it.
struct Candidate {
    std::span<const std::uint8_t> bytes;
    std::int64_t pixels = 0;
    int bitsPerPixel = 0;
    std::size_t order = 0;
    int hotSpotX = 0;
    int hotSpotY = 0;
};

// Size and depth from an embedded PNG's IHDR, which must come first in the stream.
bool MeasurePng(std::span<const std::uint8_t> png, Candidate& candidate)
{
    // Signature (8), chunk length and type (8), IHDR data (13): 29 bytes, so the fixed offsets up
    // to 25 below are in range.
    constexpr std::size_t kIhdrEnd = 8 + 8 + 13;
    if (png.size() < kIhdrEnd || LoadU32Be(png, 12) != 0x49484452) return false;  // "IHDR"
    std::int64_t width = LoadU32Be(png, 16);
    std::int64_t height = LoadU32Be(png, 20);
    int depth = png[24];
    int channels = 0;
    switch (png[25]) {
    case 0: channels = 1; break;  // gray
    case 2: channels = 3; break;  // RGB
    case 3: channels = 1; break;  // palette
    case 4: channels = 2; break;  // gray + alpha
    case 6: channels = 4; break;  // RGBA
    default: return false;
    }
    // Checked before the product is formed, so only accepted sizes are multiplied.
    if (!PictureSizeAllowed(width, height)) return false;
    candidate.pixels = width * height;
    // Depth counts bits per channel: 8-bit RGBA gives 8 * 4 = 32, comparable with a DIB's bit
    // count.
    candidate.bitsPerPixel = depth * channels;
    return true;
}

bool MeasureDib(std::span<const std::uint8_t> dib, Candidate& candidate)
{
    std::optional<DibInfo> info = ReadDibInfo(dib, DibLayout::IconImage);
    if (!info) return false;
    candidate.pixels = std::int64_t{info->width} * info->height;
    candidate.bitsPerPixel = info->bitCount;
    return true;
}

// True when a ranks before b. 48x48 (2304 pixels) beats 32x32 (1024) at whatever depth. The
// directory index settles ties, which std::sort alone would leave in unspecified order.
bool Better(const Candidate& a, const Candidate& b)
{
    if (a.pixels != b.pixels) return a.pixels > b.pixels;
    if (a.bitsPerPixel != b.bitsPerPixel) return a.bitsPerPixel > b.bitsPerPixel;
    return a.order < b.order;
}

}  // namespace

std::optional<RgbaImage> DecodeIconImage(std::span<const std::uint8_t> image)
{
    if (IsPng(image)) return DecodePng(image);
    return DecodeDib(image, DibLayout::IconImage);
}

std::optional<IconFileImage> DecodeIconFile(std::span<const std::uint8_t> file)
{
    if (file.size() < kDirectorySize || LoadU16Le(file, 0) != 0) return std::nullopt;
    const std::uint16_t type = LoadU16Le(file, 2);
    if (type != kIconType && type != kCursorType) return std::nullopt;
    const std::size_t count = LoadU16Le(file, 4);
    // The whole directory must be present: two entries need 6 + 2 * 16 = 38 bytes. This keeps the
    // entry reads in the loop in bounds.
    if (count == 0 || file.size() < kDirectorySize + count * kEntrySize) return std::nullopt;

    std::vector<Candidate> candidates;
    candidates.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kDirectorySize + i * kEntrySize;
        const std::uint64_t byteCount = LoadU32Le(file, entry + 8);
        const std::uint64_t offset = LoadU32Le(file, entry + 12);
        // Both values come from 32-bit fields, so their 64-bit sum cannot wrap. A bad entry is
        // skipped alone, leaving the others usable.
        if (byteCount == 0 || offset + byteCount > file.size()) continue;
        Candidate candidate;
        candidate.bytes = file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(byteCount));
        candidate.order = i;
        if (type == kCursorType) {
            // A cursor's entry holds the hot spot where an icon's holds planes and depth.
            candidate.hotSpotX = LoadU16Le(file, entry + 4);
            candidate.hotSpotY = LoadU16Le(file, entry + 6);
        }
        bool measured = IsPng(candidate.bytes) ? MeasurePng(candidate.bytes, candidate)
                                               : MeasureDib(candidate.bytes, candidate);
        // An image whose header cannot be measured is never tried for decoding.
        if (measured) candidates.push_back(candidate);
    }
    std::sort(candidates.begin(), candidates.end(), Better);

    for (const Candidate& candidate : candidates) {
        std::optional<RgbaImage> image = DecodeIconImage(candidate.bytes);
        if (!image) continue;
        IconFileImage result;
        result.image = std::move(*image);
        result.cursor = type == kCursorType;
        result.hotSpotX = candidate.hotSpotX;
        result.hotSpotY = candidate.hotSpotY;
        return result;
    }
    // No entry was usable, or none of the measured images decoded.
    return std::nullopt;
}

std::optional<RgbaImage> DecodeIco(std::span<const std::uint8_t> file)
{
    std::optional<IconFileImage> icon = DecodeIconFile(file);
    if (!icon) return std::nullopt;
    return std::move(icon->image);
}

}  // namespace plat::codecs
