// The renderer's paths (one to one, scaled, mirrored, clipped, from a part of the source),
// each with a transparent index and with rows that stopped decoding early: every path must
// leave exactly the transparent and undecoded pixels as they were.
#include "platform/ole/ImageRenderer.h"
#include "platform/ole/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace {

using plat::codecs::IndexedImage;
using plat::ole::RenderGeometry;

constexpr std::uint32_t kBackground = 0x00808080;
constexpr int kWidth = 19, kHeight = 4;

// Runs of the transparent index 1 long enough for groups of eight, lone ones and colour
// between them, so every alignment of the word reads comes up.
IndexedImage Image(int transparent, bool cutRows)
{
    IndexedImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.palette = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    image.transparentIndex = transparent;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.indices.push_back(static_cast<std::uint8_t>((x + y) % 11 < 9 && y % 2 ? 1 : (x * 3 + y) % 4));
    if (cutRows) image.rowDecoded = {kWidth, 13, 3, 0};
    return image;
}

// What a destination pixel shows: the source pixel nearest the centre of it, unless that
// one is transparent or was not decoded.
std::uint32_t Expected(const IndexedImage& image, const RenderGeometry& g, int x, int y)
{
    const RECT& d = g.destination;
    if (x < d.left || x >= d.right || y < d.top || y >= d.bottom) return kBackground;
    if (x < g.clip.left || x >= g.clip.right || y < g.clip.top || y >= g.clip.bottom) return kBackground;
    const auto sample = [](double s0, double s1, int at, int length, int limit) {
        const int i = static_cast<int>(std::floor(s0 + (at + 0.5) * (s1 - s0) / length));
        return std::clamp(i, 0, limit - 1);
    };
    const int sx = sample(g.sourceX0, g.sourceX1, x - d.left, d.right - d.left, image.width);
    const int sy = sample(g.sourceY0, g.sourceY1, y - d.top, d.bottom - d.top, image.height);
    if (!image.PixelDecoded(sx, sy)) return kBackground;
    const int v = image.indices[static_cast<std::size_t>(sy * image.width + sx)];
    return v == image.transparentIndex ? kBackground : image.palette[static_cast<std::size_t>(v)];
}

TEST(ImageRenderer, EveryPathLeavesTransparentAndUndecodedPixelsAsTheyWere)
{
    struct Path {
        const char* name;
        RECT destination;
        double x0, x1, y0, y1;
    };
    const double w = kWidth, h = kHeight;
    const Path paths[] = {
        {"one to one", {2, 1, 2 + kWidth, 1 + kHeight}, 0, w, 0, h},
        {"one to one from a part of the source", {0, 0, 11, 2}, 5, 16, 1, 3},
        {"scaled up", {0, 0, 2 * kWidth, 3 * kHeight}, 0, w, 0, h},
        {"scaled down", {1, 1, 8, 3}, 0, w, 0, h},
        {"mirrored across", {0, 0, kWidth, kHeight}, w, 0, 0, h},
        {"upside down", {0, 0, kWidth, kHeight}, 0, w, h, 0},
        {"mirrored and scaled", {3, 0, 3 + 2 * kWidth, 2 * kHeight}, w, 0, h, 0},
        {"past the buffer's edges", {-5, -1, kWidth - 5, kHeight - 1}, 0, w, 0, h},
    };
    const int bufferWidth = 2 * kWidth + 4, bufferHeight = 3 * kHeight + 1;
    for (const Path& path : paths)
        for (int transparent : {1, -1})
            for (bool cutRows : {false, true}) {
                const IndexedImage image = Image(transparent, cutRows);
                plat::ole::Palette palette(image.palette);
                plat::gdi::PixelBuffer buffer(bufferWidth, bufferHeight, kBackground);
                RenderGeometry g;
                g.destination = path.destination;
                // The clip takes a column off the left and a row off the bottom of the buffer.
                g.clip = RECT{1, 0, bufferWidth, bufferHeight - 1};
                g.sourceX0 = path.x0;
                g.sourceX1 = path.x1;
                g.sourceY0 = path.y0;
                g.sourceY1 = path.y1;
                {
                    std::lock_guard lock(buffer.Mutex());
                    plat::ole::RenderImage(image, palette.Table(),
                                           transparent >= 0 ? palette.MarkedTable(transparent) : nullptr, buffer, g);
                }
                int wrong = 0;
                std::string first;
                for (int y = 0; y < bufferHeight; ++y)
                    for (int x = 0; x < bufferWidth; ++x) {
                        const std::uint32_t got = buffer.Row(y)[x] & 0xFFFFFF;
                        if (got == Expected(image, g, x, y)) continue;
                        if (!wrong++) first = " first at " + std::to_string(x) + "," + std::to_string(y);
                    }
                EXPECT_EQ(wrong, 0) << path.name << (transparent >= 0 ? ", a transparent index" : ", opaque")
                                    << (cutRows ? ", rows cut short" : ", every row whole") << first;
            }
}

}  // namespace
