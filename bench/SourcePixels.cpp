/*
 * Draws synthetic pictures as test material: a photo-like landscape, crops of an image, and the
 * frames of a simulated screen recording. Everything that looks random comes from Hash over
 * coordinates and a seed, so the same arguments give the same pixels. The landscape is built from
 * layered value noise, while the recording keeps one screen that changes from frame to frame.
 * Pixels are stored as packed RGB triples, which WritePpm can write out as they are.
 */
#include "bench/SourcePixels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace bench {
namespace {

// The arithmetic is unsigned, so overflow wraps by definition, and negative coordinates are
// converted first. The shifts mix high bits into the low ones, which callers pick out with masks
// and remainders.
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Smooth noise in 0..1 on a lattice of `cell` pixels.
double ValueNoise(double x, double y, double cell, std::uint32_t seed)
{
    // Floor, not truncation, keeps the cells continuous below zero. At x 30 with a cell of 20, fx
    // is 1.5, so the point lies in cell 1 with tx 0.5, and sx is 0.25 * 2 = 0.5. The curve is flat
    // at both ends, which hides the lattice lines.
    const double fx = x / cell, fy = y / cell;
    const auto ix = static_cast<std::int32_t>(std::floor(fx)), iy = static_cast<std::int32_t>(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    auto at = [&](std::int32_t a, std::int32_t b) { return (Hash(a, b, seed) & 0xFFFF) / 65535.0; };
    const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Layers of noise, each half the size and half the weight of the one before.
double Fractal(double x, double y, double cell, int octaves, std::uint32_t seed)
{
    double sum = 0, weight = 0.5, total = 0;
    for (int o = 0; o < octaves; ++o, cell /= 2, weight /= 2) {
        // Each octave has its own seed, so the layers do not repeat one pattern at different
        // scales.
        sum += weight * ValueNoise(x, y, cell, seed + static_cast<std::uint32_t>(o) * 7919u);
        total += weight;
    }
    // Dividing by the weights used brings the sum back to 0..1: four octaves weigh 0.9375
    // together. At least one octave is needed, or this divides zero by zero.
    return sum / total;
}

std::uint8_t Channel(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

void Put(RgbImage& image, int x, int y, double r, double g, double b)
{
    // There is no bounds check here, so callers must keep x and y inside the image.
    std::uint8_t* p = image.rgb.data() + (static_cast<std::size_t>(y) * image.width + x) * 3;
    p[0] = Channel(r), p[1] = Channel(g), p[2] = Channel(b);
}

}  // namespace

RgbImage PhotoScene(int width, int height, std::uint32_t seed)
{
    RgbImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    // Sizes in proportion to the height, so a larger picture shows the same scene in finer detail.
    const double unit = height / 540.0;
    struct Blob {
        double x, y, radius, r, g, b;
    };
    std::vector<Blob> blobs;
    for (int i = 0; i < 12; ++i) {
        // One hash supplies all of a blob's values through different shifts. The centres fall
        // between 0.45 and 0.95 of the height, and the radii are 20 to 79 units. The width must
        // not be 0, as it is a divisor here.
        const std::uint32_t h = Hash(i, 99, seed);
        blobs.push_back({static_cast<double>(h % static_cast<std::uint32_t>(width)),
                         height * (0.45 + 0.5 * ((h >> 8) % 1000) / 1000.0), unit * (20 + (h >> 4) % 60),
                         90.0 + (h >> 16) % 150, 60.0 + (h >> 20) % 120, 40.0 + (h >> 24) % 100});
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            // The skyline: a ridge of noise across the picture.
            const double ridge = 0.35 + 0.2 * Fractal(x, 0, 220 * unit, 4, seed + 1);
            double r, g, b;
            if (v < ridge) {
                // Stretching y by 2.5 before sampling flattens the clouds into wide bands.
                const double cloud = Fractal(x, y * 2.5, 160 * unit, 5, seed + 2);
                const double light = 0.55 + 0.45 * v / ridge;
                r = (90 + 120 * cloud) * light, g = (130 + 100 * cloud) * light, b = (200 + 55 * cloud) * light;
            } else {
                const double ground = Fractal(x, y, 90 * unit, 6, seed + 3);
                // The added 1 keeps the cell from shrinking towards zero in very small pictures.
                const double grain = Fractal(x, y, 6 * unit + 1, 2, seed + 4);
                const double depth = (v - ridge) / (1 - ridge);
                r = 60 + 110 * ground + 30 * grain + 40 * depth;
                g = 80 + 100 * ground + 25 * grain - 10 * depth;
                b = 30 + 50 * ground + 20 * grain;
            }
            for (const Blob& blob : blobs) {
                const double d = std::hypot(x - blob.x, y - blob.y) / blob.radius;
                if (d < 1.2) {
                    // The blob is at full strength up to 0.8 of its radius and fades to nothing at
                    // 1.2; at d = 1 the first factor is 0.5. The noise then varies that strength
                    // between 0.8 and 1. Later blobs blend over earlier ones.
                    const double w = std::clamp((1.2 - d) / 0.4, 0.0, 1.0) * (0.8 + 0.2 * Fractal(x, y, 9 * unit + 1, 2, seed + 5));
                    r += (blob.r - r) * w, g += (blob.g - g) * w, b += (blob.b - b) * w;
                }
            }
            // Brightness is 1 at the centre and falls to 0.65 at the corners, where the squares
            // add up to 0.5.
            const double vignette = 1 - 0.35 * ((u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5)) * 2;
            Put(image, x, y, r * vignette, g * vignette, b * vignette);
        }
    return image;
}

RgbImage Crop(const RgbImage& image, int left, int top, int width, int height)
{
    RgbImage part{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        // Coordinates outside the source repeat its nearest edge pixel: in an image 100 wide,
        // column 105 reads column 99. The source must therefore have at least one pixel.
        const int sy = std::clamp(top + y, 0, image.height - 1);
        for (int x = 0; x < width; ++x) {
            const int sx = std::clamp(left + x, 0, image.width - 1);
            std::copy_n(image.rgb.data() + (static_cast<std::size_t>(sy) * image.width + sx) * 3, 3,
                        part.rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3);
        }
    }
    return part;
}

std::vector<RgbImage> ScreencastFrames(int width, int height, int frames, std::uint32_t seed)
{
    struct Colour {
        double r, g, b;
    };
    const Colour desktop{58, 110, 165}, face{236, 236, 236}, title{40, 70, 120}, ink{20, 20, 20}, paper{255, 255, 255};
    RgbImage screen{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    // The right and bottom bounds are exclusive, and the rectangle is clipped to the screen
    // because Put does not check.
    auto fill = [&](int x0, int y0, int x1, int y1, Colour c) {
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) Put(screen, x, y, c.r, c.g, c.b);
    };
    fill(0, 0, width, height, desktop);
    // Two windows: an editor on the left that is being typed into, a bystander on the right.
    const int editorX = width / 16, editorY = height / 12, editorW = width * 9 / 16, editorH = height * 3 / 4;
    fill(editorX, editorY, editorX + editorW, editorY + editorH, face);
    fill(editorX, editorY, editorX + editorW, editorY + 22, title);
    fill(editorX + 6, editorY + 28, editorX + editorW - 6, editorY + editorH - 6, paper);
    const int otherX = width * 11 / 16, otherY = height / 5;
    fill(otherX, otherY, width - width / 24, otherY + height / 2, face);
    fill(otherX, otherY, width - width / 24, otherY + 22, title);
    // About two cells in three are filled, each 14 pixels wide at a step of 18, which leaves gaps
    // like those between words.
    for (int row = 0; row < 12; ++row)
        for (int k = 0; k < 10; ++k)
            if (Hash(row, k, seed) % 3) fill(otherX + 10 + k * 18, otherY + 34 + row * 14, otherX + 24 + k * 18, otherY + 42 + row * 14, ink);

    std::vector<RgbImage> out;
    int caretX = editorX + 12, caretY = editorY + 36;
    int pointerX = width / 2, pointerY = height / 2;
    for (int t = 0; t < frames; ++t) {
        // A few characters typed: glyph-like strokes, 7 x 11 cells, words between spaces.
        const int typed = 2 + static_cast<int>(Hash(t, 1, seed) % 5);
        for (int c = 0; c < typed; ++c) {
            // The line breaks before a cell would cross the right margin, and past the bottom the
            // typing goes back to the first line.
            if (caretX + 8 > editorX + editorW - 12) {
                caretX = editorX + 12;
                caretY += 15;
                if (caretY + 12 > editorY + editorH - 10) caretY = editorY + 36;
            }
            if (Hash(t, c + 7, seed) % 6 != 0) {
                // A pixel is inked if its hash bit is set and it lies on column 0, 3 or 6 or row
                // 0, 5 or 10, which gives strokes and not scattered dots. The remainder of 31
                // keeps the shift within the 32 bits.
                const std::uint32_t glyph = Hash(t, c + 17, seed);
                for (int gy = 0; gy < 11; ++gy)
                    for (int gx = 0; gx < 7; ++gx)
                        if (((glyph >> ((gx * 3 + gy) % 31)) & 1) && (gx % 3 == 0 || gy % 5 == 0))
                            Put(screen, caretX + gx, caretY + gy, ink.r, ink.g, ink.b);
            }
            caretX += 8;
        }
        // Typed text stays on the screen and builds up, while the caret and pointer go only on
        // this copy, so neither leaves a trail in later frames.
        RgbImage frame = screen;
        // The caret blinks; the pointer wanders over the screen, an arrow with an outline.
        if (t % 2 == 0)
            for (int gy = 0; gy < 12; ++gy) Put(frame, caretX, caretY + gy, ink.r, ink.g, ink.b);
        // Each step is -20 to 20 across and -15 to 15 down. The limits leave room for the 12 by 18
        // arrow, so the screen must be at least that large.
        pointerX = std::clamp(pointerX + static_cast<int>(Hash(t, 3, seed) % 41) - 20, 0, width - 12);
        pointerY = std::clamp(pointerY + static_cast<int>(Hash(t, 4, seed) % 31) - 15, 0, height - 18);
        // Row py is one pixel wider than the row above until it reaches 12 pixels: row 5 has 6,
        // and rows 11 to 17 have 12.
        for (int py = 0; py < 18; ++py)
            for (int px = 0; px <= std::min(py, 11); ++px) {
                const bool edge = px == 0 || px == std::min(py, 11) || py == 17;
                const Colour c = edge ? ink : paper;
                Put(frame, pointerX + px, pointerY + py, c.r, c.g, c.b);
            }
        out.push_back(std::move(frame));
    }
    return out;
}

bool WritePpm(const std::filesystem::path& path, const RgbImage& image)
{
    // Binary mode keeps the pixel bytes from being altered as line ends. If the open fails, the
    // writes do nothing and the stream state returned at the end is false.
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
    return static_cast<bool>(out);
}

}  // namespace bench
