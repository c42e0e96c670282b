#include "ImageRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plat::ole {

namespace {

// The part of the destination that lands inside the clip and the buffer, and for each of
// its columns and rows the source column and row it samples.
struct Sampling {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::vector<int> columns;
    std::vector<int> rows;
    bool identity = false;  // one source pixel per destination pixel, same direction
    int sourceLeft = 0;     // with identity: the source column of `left`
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
    out.identity = g.sourceX1 - g.sourceX0 == destWidth && g.sourceX0 == std::floor(g.sourceX0);
    if (out.identity) {
        // Columns run one to one only if no clamping bent them.
        out.sourceLeft = out.columns.front();
        out.identity = out.columns.back() - out.sourceLeft == out.right - out.left - 1;
    }
    return true;
}

}  // namespace

void RenderImage(const codecs::IndexedImage& image, gdi::PixelBuffer& buffer, const RenderGeometry& geometry)
{
    Sampling s;
    if (!PlanSampling(geometry, buffer, image.width, image.height, s)) return;

    const int transparent = image.transparentIndex;
    const std::uint32_t* palette = image.palette.data();
    const int width = s.right - s.left;

    for (int y = s.top; y < s.bottom; ++y) {
        int sy = s.rows[static_cast<std::size_t>(y - s.top)];
        const std::uint8_t* source = image.indices.data() + static_cast<std::size_t>(sy) * image.width;
        std::uint32_t* dest = buffer.Row(y) + s.left;
        // Pixels past this column of the source row were never decoded.
        const int decodedEnd = image.rowDecoded.empty() ? image.width : static_cast<int>(image.rowDecoded[sy]);

        if (s.identity && s.sourceLeft + width <= decodedEnd) {
            const std::uint8_t* from = source + s.sourceLeft;
            if (transparent < 0) {
                for (int i = 0; i < width; ++i) dest[i] = palette[from[i]];
            } else {
                const std::uint8_t t = static_cast<std::uint8_t>(transparent);
                for (int i = 0; i < width; ++i) {
                    std::uint8_t v = from[i];
                    if (v != t) dest[i] = palette[v];
                }
            }
            continue;
        }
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
