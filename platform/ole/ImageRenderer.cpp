#include "platform/ole/ImageRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace plat::ole {

namespace {

// The part of the destination that lands inside the clip and the buffer, and for each of
// its columns and rows the source column and row it samples.
struct Sampling {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::vector<int> columns;
    std::vector<int> rows;
};

std::vector<int> SampleAxis(int from, int to, int destStart, int destLength, double s0, double s1, int sourceLength)
{
    std::vector<int> map(static_cast<std::size_t>(std::max(0, to - from)));
    double step = (s1 - s0) / destLength;
    for (int d = from; d < to; ++d) {
        double s = s0 + (d - destStart + 0.5) * step;
        int i = static_cast<int>(std::floor(s));
        map[static_cast<std::size_t>(d - from)] = std::clamp(i, 0, sourceLength - 1);
    }
    return map;
}

bool PlanSampling(const RenderGeometry& g, const gdi::PixelBuffer& buffer, int sourceWidth, int sourceHeight,
                  Sampling& out)
{
    const RECT& d = g.destination;
    int destWidth = d.right - d.left;
    int destHeight = d.bottom - d.top;
    if (destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return false;

    out.left = std::max({d.left, g.clip.left, LONG{0}});
    out.top = std::max({d.top, g.clip.top, LONG{0}});
    out.right = std::min({d.right, g.clip.right, static_cast<LONG>(buffer.Width())});
    out.bottom = std::min({d.bottom, g.clip.bottom, static_cast<LONG>(buffer.Height())});
    if (out.left >= out.right || out.top >= out.bottom) return false;

    out.columns = SampleAxis(out.left, out.right, d.left, destWidth, g.sourceX0, g.sourceX1, sourceWidth);
    out.rows = SampleAxis(out.top, out.bottom, d.top, destHeight, g.sourceY0, g.sourceY1, sourceHeight);
    return true;
}

// One row drawn one to one through the palette. With a transparent index, `marked` is the
// palette with that entry replaced by a marker whose top bit is set; a shift spreads the bit
// into a mask that keeps the destination pixel, so no pixel costs a branch. Groups of eight
// that are all transparent are passed over whole, and groups without a transparent pixel
// are looked up plainly.
void PaletteRow(const std::uint8_t* from, std::uint32_t* to, int count, const std::uint32_t* palette,
                const std::uint32_t* marked, int transparent)
{
    int i = 0;
    if (transparent < 0) {
        for (; i + 4 <= count; i += 4) {
            to[i] = palette[from[i]];
            to[i + 1] = palette[from[i + 1]];
            to[i + 2] = palette[from[i + 2]];
            to[i + 3] = palette[from[i + 3]];
        }
        for (; i < count; ++i) to[i] = palette[from[i]];
        return;
    }
    const std::uint8_t t = static_cast<std::uint8_t>(transparent);
    const std::uint64_t spread = 0x0101010101010101ull * t;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t group;
        std::memcpy(&group, from + i, 8);
        if (group == spread) continue;  // nothing to draw here
        const std::uint64_t x = group ^ spread;  // a zero byte where the index is transparent
        if (((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) == 0) {
            for (int k = 0; k < 8; ++k) to[i + k] = palette[from[i + k]];
            continue;
        }
        for (int k = 0; k < 8; ++k) {
            std::uint32_t p = marked[from[i + k]];
            std::uint32_t keep = static_cast<std::uint32_t>(static_cast<std::int32_t>(p) >> 31);
            to[i + k] = (p & ~keep) | (to[i + k] & keep);
        }
    }
    for (; i < count; ++i) {
        std::uint8_t v = from[i];
        if (v != t) to[i] = palette[v];
    }
}

// True when the source rectangle maps one source pixel to each destination pixel along an
// axis, without mirroring and inside the image; `first` is then the source index of the
// destination's first pixel.
bool OneToOne(double s0, double s1, int destLength, int sourceLength, int& first)
{
    if (s1 - s0 != destLength || s0 != std::floor(s0) || s0 < 0 || s1 > sourceLength) return false;
    first = static_cast<int>(s0);
    return true;
}

}  // namespace

void RenderImage(const codecs::IndexedImage& image, std::span<const std::uint32_t> colors, gdi::PixelBuffer& buffer,
                 const RenderGeometry& geometry)
{
    const RECT& d = geometry.destination;
    const int transparent = image.transparentIndex;
    // A table of 256 entries, so no index of any image can read past it. The decoder's own
    // palette serves when it is that long; a shorter one is copied out (and the rest is black).
    std::uint32_t padded[256];
    const std::uint32_t* palette = colors.data();
    if (colors.size() < 256) {
        std::memset(padded, 0, sizeof padded);
        std::memcpy(padded, colors.data(), colors.size() * sizeof padded[0]);
        palette = padded;
    }

    // The common case, a frame drawn at its own size: no sampling tables at all.
    int firstColumn = 0, firstRow = 0;
    if (image.width > 0 && image.height > 0 &&
        OneToOne(geometry.sourceX0, geometry.sourceX1, d.right - d.left, image.width, firstColumn) &&
        OneToOne(geometry.sourceY0, geometry.sourceY1, d.bottom - d.top, image.height, firstRow)) {
        const int left = std::max({d.left, geometry.clip.left, LONG{0}});
        const int top = std::max({d.top, geometry.clip.top, LONG{0}});
        const int right = std::min({d.right, geometry.clip.right, static_cast<LONG>(buffer.Width())});
        const int bottom = std::min({d.bottom, geometry.clip.bottom, static_cast<LONG>(buffer.Height())});
        if (left >= right || top >= bottom) return;
        std::uint32_t marked[256];
        if (transparent >= 0) {
            std::memcpy(marked, palette, sizeof marked);
            marked[transparent] = 0x80000000u;
        }
        const int sx = firstColumn + (left - d.left);
        for (int y = top; y < bottom; ++y) {
            const int sy = firstRow + (y - d.top);
            const std::uint8_t* source = image.indices.data() + static_cast<std::size_t>(sy) * image.width + sx;
            int count = right - left;
            // Pixels past the decoded part of the row stay as they are.
            if (!image.rowDecoded.empty())
                count = std::clamp(static_cast<int>(image.rowDecoded[static_cast<std::size_t>(sy)]) - sx, 0, count);
            PaletteRow(source, buffer.Row(y) + left, count, palette, marked, transparent);
        }
        return;
    }

    Sampling s;
    if (!PlanSampling(geometry, buffer, image.width, image.height, s)) return;
    const int width = s.right - s.left;
    for (int y = s.top; y < s.bottom; ++y) {
        int sy = s.rows[static_cast<std::size_t>(y - s.top)];
        const std::uint8_t* source = image.indices.data() + static_cast<std::size_t>(sy) * image.width;
        std::uint32_t* dest = buffer.Row(y) + s.left;
        const int decodedEnd = image.rowDecoded.empty() ? image.width : static_cast<int>(image.rowDecoded[sy]);
        for (int i = 0; i < width; ++i) {
            int sx = s.columns[static_cast<std::size_t>(i)];
            if (sx >= decodedEnd) continue;
            int v = source[sx];
            if (v != transparent) dest[i] = palette[v];
        }
    }
}

void RenderImage(const codecs::RgbaImage& image, gdi::PixelBuffer& buffer, const RenderGeometry& geometry)
{
    Sampling s;
    if (!PlanSampling(geometry, buffer, image.width, image.height, s)) return;

    const int width = s.right - s.left;
    for (int y = s.top; y < s.bottom; ++y) {
        int sy = s.rows[static_cast<std::size_t>(y - s.top)];
        const std::uint32_t* source = image.pixels.data() + static_cast<std::size_t>(sy) * image.width;
        std::uint32_t* dest = buffer.Row(y) + s.left;
        for (int i = 0; i < width; ++i) {
            std::uint32_t p = source[s.columns[static_cast<std::size_t>(i)]];
            std::uint32_t a = p >> 24;
            if (!image.hasAlpha || a == 255) {
                dest[i] = p & 0xFFFFFF;
            } else if (a != 0) {
                std::uint32_t q = dest[i];
                std::uint32_t out = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    std::uint32_t sc = (p >> shift) & 0xFF;
                    std::uint32_t dc = (q >> shift) & 0xFF;
                    out |= ((sc * a + dc * (255 - a) + 127) / 255) << shift;
                }
                dest[i] = out;
            }
        }
    }
}

}  // namespace plat::ole
