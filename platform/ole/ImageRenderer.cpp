#include "platform/ole/ImageRenderer.h"

#include "platform/core/RectMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace plat::ole {

namespace {

// The part of the destination that is drawn (DrawnArea), and for each of its columns and
// rows the source column and row it samples.
struct Sampling {
    RECT area{0, 0, 0, 0};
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
    const int destWidth = Width(d);
    const int destHeight = Height(d);
    if (destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return false;

    out.area = DrawnArea(g, buffer);
    if (IsEmpty(out.area)) return false;

    const RECT& a = out.area;
    out.columns = SampleAxis(a.left, a.right, d.left, destWidth, g.sourceX0, g.sourceX1, sourceWidth);
    out.rows = SampleAxis(a.top, a.bottom, d.top, destHeight, g.sourceY0, g.sourceY1, sourceHeight);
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
    static_assert(std::endian::native == std::endian::little, "the first index of a word is its low byte");
    int i = 0;
    // Indices are read eight at a time as one word and taken apart by shifts: one load for
    // eight lookups, where byte loads would compete with the lookups for the load ports.
    if (transparent < 0) {
        for (; i + 8 <= count; i += 8) {
            std::uint64_t group;
            std::memcpy(&group, from + i, 8);
            for (int k = 0; k < 8; ++k, group >>= 8) to[i + k] = palette[group & 0xFF];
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
            for (int k = 0; k < 8; ++k, group >>= 8) to[i + k] = palette[group & 0xFF];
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

RECT DrawnArea(const RenderGeometry& geometry, const gdi::PixelBuffer& buffer)
{
    return Intersect(Intersect(geometry.destination, geometry.clip), RECT{0, 0, buffer.Width(), buffer.Height()});
}

void RenderImage(const codecs::IndexedImage& image, const std::uint32_t* palette, const std::uint32_t* marked,
                 gdi::PixelBuffer& buffer, const RenderGeometry& geometry)
{
    const IndexedPixels pixels{image.width, image.height, image.indices.data(),
                               image.rowDecoded.empty() ? nullptr : image.rowDecoded.data(), image.transparentIndex};
    RenderImage(pixels, palette, marked, buffer, geometry);
}

void RenderImage(const IndexedPixels& image, const std::uint32_t* palette, const std::uint32_t* marked,
                 gdi::PixelBuffer& buffer, const RenderGeometry& geometry)
{
    const RECT& d = geometry.destination;
    const int transparent = image.transparentIndex;

    // The common case, a frame drawn at its own size: no sampling tables at all.
    int firstColumn = 0, firstRow = 0;
    if (image.width > 0 && image.height > 0 &&
        OneToOne(geometry.sourceX0, geometry.sourceX1, d.right - d.left, image.width, firstColumn) &&
        OneToOne(geometry.sourceY0, geometry.sourceY1, d.bottom - d.top, image.height, firstRow)) {
        const RECT area = DrawnArea(geometry, buffer);
        if (IsEmpty(area)) return;
        const int width = Width(area);
        const int sx = firstColumn + (area.left - d.left);
        const int firstSourceRow = firstRow + (area.top - d.top);
        const std::size_t sourceStride = static_cast<std::size_t>(image.width);
        const std::uint8_t* source = image.indices + firstSourceRow * sourceStride + sx;
        std::uint32_t* target = buffer.Row(area.top) + area.left;
        const std::ptrdiff_t targetStride = buffer.Width();
        const int rows = Height(area);
        if (!image.rowDecoded) {
            for (int r = 0; r < rows; ++r, source += sourceStride, target += targetStride)
                PaletteRow(source, target, width, palette, marked, transparent);
            return;
        }
        // Pixels past the decoded part of a row stay as they are.
        const std::uint16_t* decoded = image.rowDecoded + firstSourceRow;
        for (int r = 0; r < rows; ++r, source += sourceStride, target += targetStride) {
            const int count = std::clamp(static_cast<int>(decoded[r]) - sx, 0, width);
            PaletteRow(source, target, count, palette, marked, transparent);
        }
        return;
    }

    Sampling s;
    if (!PlanSampling(geometry, buffer, image.width, image.height, s)) return;
    const int width = Width(s.area);
    for (int y = s.area.top; y < s.area.bottom; ++y) {
        int sy = s.rows[static_cast<std::size_t>(y - s.area.top)];
        const std::uint8_t* source = image.indices + static_cast<std::size_t>(sy) * image.width;
        std::uint32_t* dest = buffer.Row(y) + s.area.left;
        const int decodedEnd = !image.rowDecoded ? image.width : static_cast<int>(image.rowDecoded[sy]);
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

    const int width = Width(s.area);
    for (int y = s.area.top; y < s.area.bottom; ++y) {
        int sy = s.rows[static_cast<std::size_t>(y - s.area.top)];
        const std::uint32_t* source = image.pixels.data() + static_cast<std::size_t>(sy) * image.width;
        std::uint32_t* dest = buffer.Row(y) + s.area.left;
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
