/*
 * Draws laid-out text into a pixel buffer by using each glyph's mask as the weight of the text
 * colour. The caller's limit is moved to buffer coordinates and cut with the canvas's clip and the
 * buffer's edges, and each glyph is then trimmed to what remains before its pixels are touched.
 * The buffer's lock covers both the size check and the writes, while the shared glyphs are only
 * read.
 */
#include "platform/gdi/GlyphRaster.h"

#include <algorithm>
#include <mutex>

namespace plat::gdi {

namespace {

// The canvas's clip within the buffer, buffer coordinates, as Raster's calls limit themselves.
// With the buffer's lock held.
Box VisibleArea(const Canvas& canvas, const PixelBuffer& buffer)
{
    // A clip that lies wholly outside the buffer comes out with its edges crossed, which callers
    // must treat as empty.
    return Box{std::max<std::int64_t>(canvas.clip.left, 0), std::max<std::int64_t>(canvas.clip.top, 0),
               std::min<std::int64_t>(canvas.clip.right, buffer.Width()),
               std::min<std::int64_t>(canvas.clip.bottom, buffer.Height())};
}

// Weighs each channel by coverage out of 255, with 127 added to round to nearest: 200 under 0 at
// coverage 64 gives (0 * 64 + 200 * 191 + 127) / 255 = 150. A channel cannot pass 255, so none
// spills into the next, and the top byte comes out zero.
std::uint32_t Blend(std::uint32_t under, std::uint32_t over, unsigned coverage)
{
    const unsigned rest = 255 - coverage;
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned a = (under >> shift) & 0xFF;
        const unsigned b = (over >> shift) & 0xFF;
        out |= ((b * coverage + a * rest + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

Box Intersect(const Box& a, const Box& b)
{
    return Box{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
}

void DrawGlyphRun(const Canvas& canvas, const GlyphRun& run, std::int64_t x, std::int64_t baseline, COLORREF color,
                  const Box& limit)
{
    if (!canvas.buffer || run.glyphs.empty()) return;
    const std::uint32_t text = DevicePixel(canvas, color);
    PixelBuffer& buffer = *canvas.buffer;
    // The clip is already in buffer coordinates, so the logical limit needs the origin added
    // before the two can be intersected.
    const Box shifted{limit.left + canvas.origin.x, limit.top + canvas.origin.y, limit.right + canvas.origin.x,
                      limit.bottom + canvas.origin.y};

    std::lock_guard lock(buffer.Mutex());
    const Box area = Intersect(VisibleArea(canvas, buffer), shifted);
    if (area.left >= area.right || area.top >= area.bottom) return;
    for (const PlacedGlyph& placed : run.glyphs) {
        const Glyph& glyph = *placed.glyph;
        if (glyph.width == 0 || glyph.rows == 0) continue;
        const std::int64_t gx = x + canvas.origin.x + placed.x + glyph.left;
        const std::int64_t gy = baseline + canvas.origin.y - glyph.top;
        // Trims in the mask's own coordinates: with the area starting at 0 and gx at -3, drawing
        // begins at column 3. A glyph wholly outside gets a start at or past its end, so its loops
        // do not run.
        const std::int64_t firstRow = std::max<std::int64_t>(0, area.top - gy);
        const std::int64_t endRow = std::min<std::int64_t>(glyph.rows, area.bottom - gy);
        const std::int64_t firstColumn = std::max<std::int64_t>(0, area.left - gx);
        const std::int64_t endColumn = std::min<std::int64_t>(glyph.width, area.right - gx);
        for (std::int64_t r = firstRow; r < endRow; ++r) {
            const std::uint8_t* mask = glyph.coverage.data() + r * glyph.width;
            std::uint32_t* row = buffer.Row(static_cast<int>(gy + r)) + gx;
            for (std::int64_t c = firstColumn; c < endColumn; ++c) {
                const unsigned coverage = mask[c];
                if (canvas.monochrome) {
                    if (coverage >= 128) row[c] = text;
                } else if (coverage == 255) {
                    row[c] = text;
                } else if (coverage != 0) {
                    row[c] = Blend(row[c], text, coverage);
                }
            }
        }
    }
}

}  // namespace plat::gdi
