/*
 * Draws an icon-like image, stretched to the requested size, through either an AND mask with an
 * XOR image or per-pixel alpha. The target rectangle is clipped first, and each remaining buffer
 * pixel is then mapped back to one source pixel and combined with what lies there. The buffer
 * stays locked throughout, because pixels are read and rewritten in place.
 */
#include "platform/gdi/MaskedImage.h"

#include "platform/gdi/Raster.h"

#include <algorithm>
#include <mutex>

namespace plat::gdi {

namespace {

// Straight alpha over an opaque pixel, channel by channel, rounded.
std::uint32_t Blend(std::uint32_t under, std::uint32_t over)
{
    const std::uint32_t alpha = over >> 24;
    if (alpha == 255) return over & 0x00FFFFFF;
    if (alpha == 0) return under;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t a = (over >> shift) & 0xFF, b = (under >> shift) & 0xFF;
        out |= ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

void DrawMaskedImage(const Canvas& canvas, int x, int y, int cx, int cy, const MaskedImage& image, unsigned parts)
{
    const auto pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (!canvas.buffer || cx <= 0 || cy <= 0 || image.width <= 0 || image.height <= 0 || (parts & 3) == 0) return;
    // Both masks must cover the whole image even when alpha is used; an alpha plane that is too
    // short just means falling back to the masks.
    if (image.andMask.size() < pixels || image.xorImage.size() < pixels) return;
    const bool blend = image.argb.size() >= pixels;

    PixelBuffer& buffer = *canvas.buffer;
    std::lock_guard lock(buffer.Mutex());
    const std::int64_t dx = std::int64_t{x} + canvas.origin.x, dy = std::int64_t{y} + canvas.origin.y;
    const std::int64_t left = std::max({dx, std::int64_t{canvas.clip.left}, std::int64_t{0}});
    const std::int64_t top = std::max({dy, std::int64_t{canvas.clip.top}, std::int64_t{0}});
    const std::int64_t right = std::min({dx + cx, std::int64_t{canvas.clip.right}, std::int64_t{buffer.Width()}});
    const std::int64_t bottom = std::min({dy + cy, std::int64_t{canvas.clip.bottom}, std::int64_t{buffer.Height()}});
    for (std::int64_t by = top; by < bottom; ++by) {
        // Picks the source row by proportion, rounding down: 32 rows drawn 16 tall take row 5 * 32
        // / 16 = 10 for target row 5. Measuring from dy, not the clipped top, keeps the picture in
        // place when part of it is cut off.
        const auto sy = static_cast<std::size_t>((by - dy) * image.height / cy);
        std::uint32_t* row = buffer.Row(static_cast<int>(by));
        for (std::int64_t bx = left; bx < right; ++bx) {
            const std::size_t at = sy * static_cast<std::size_t>(image.width) +
                                   static_cast<std::size_t>((bx - dx) * image.width / cx);
            std::uint32_t p = row[bx];
            // With both parts, an AND value of 0 replaces the pixel by the XOR colour, while all
            // ones with XOR 0 leaves it as it was.
            if ((parts & 3) == 3) {
                p = blend ? Blend(p, image.argb[at]) : ((p & image.andMask[at]) ^ image.xorImage[at]);
            } else if (parts & kMaskPart) {
                p &= image.andMask[at];
            } else {
                p = blend ? Blend(p, image.argb[at]) : image.xorImage[at];
            }
            row[bx] = canvas.monochrome ? DevicePixel(canvas, ColorRefFromPixel(p)) : (p & 0x00FFFFFF);
        }
    }
}

}  // namespace plat::gdi
