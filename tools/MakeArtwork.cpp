// Draws the demo's three animated GIFs and writes them into a folder (res/ by default).
//
//     make-artwork [OUTDIR]
//
// The pictures are drawn in code so they can be made again byte for byte: a banner of
// 218 x 80 pixels (256 colours, 38 frames on changing sub-rectangles), a title picture of
// 35 x 38 (16 colours, 5 frames) and a credit picture of 40 x 15 (64 colours, 7 frames and
// a comment before the trailer). Every frame rests 10 hundredths of a second, is cleared to
// the background after it (disposal 2) and leaves colour 0 transparent; all three loop for
// ever.
#include "tests/support/GifBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Canvas {
    int width;
    int height;
    std::vector<std::uint8_t> pixels;  // 0 is transparent

    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}

    void Put(int x, int y, std::uint8_t c)
    {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<std::size_t>(y) * width + x] = c;
    }
    void Fill(int x0, int y0, int x1, int y1, std::uint8_t c)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Put(x, y, c);
    }
    void Disc(double cx, double cy, double r, std::uint8_t c)
    {
        for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
            for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Put(x, y, c);
    }

    // The smallest rectangle holding every drawn pixel, as an image of the frame.
    fixture::ImageSpec Crop() const
    {
        int x0 = width, y0 = height, x1 = 0, y1 = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (pixels[static_cast<std::size_t>(y) * width + x]) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x + 1);
                    y1 = std::max(y1, y + 1);
                }
        if (x0 >= x1) x0 = y0 = 0, x1 = y1 = 1;
        fixture::ImageSpec image;
        image.left = static_cast<std::uint16_t>(x0);
        image.top = static_cast<std::uint16_t>(y0);
        image.width = static_cast<std::uint16_t>(x1 - x0);
        image.height = static_cast<std::uint16_t>(y1 - y0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) image.pixels.push_back(pixels[static_cast<std::size_t>(y) * width + x]);
        return image;
    }

    fixture::ImageSpec Whole() const
    {
        fixture::ImageSpec image;
        image.width = static_cast<std::uint16_t>(width);
        image.height = static_cast<std::uint16_t>(height);
        image.pixels = pixels;
        return image;
    }
};

fixture::Rgb Hue(double h, double s = 0.85, double v = 0.95)
{
    h = std::fmod(h, 1.0) * 6;
    int i = static_cast<int>(h);
    double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (i) {
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    case 5: r = v, g = p, b = q; break;
    default: break;
    }
    auto byte = [](double x) { return static_cast<std::uint8_t>(std::lround(x * 255)); };
    return {byte(r), byte(g), byte(b)};
}

// A 5 x 7 pixel font, for the few letters the banner spells.
const char* Glyph(char c)
{
    switch (c) {
    case 'A': return "01110100011000111111100011000110001";
    case 'D': return "11110100011000110001100011000111110";
    case 'n': return "00000000001011011001100011000110001";
    case 'i': return "00100000000110000100001000010001110";
    case 'm': return "00000000001101010101101011010110101";
    case 'o': return "00000000000111010001100011000101110";
    case 'r': return "00000000001011011001100001000010000";
    case 'a': return "00000000000111000001011111000101111";
    case 'e': return "00000000000111010001111111000001110";
    default: return "00000000000000000000000000000000000";
    }
}

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "make-artwork: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    return true;
}

// 218 x 80: the program's name in rainbow letters that bob in a wave, a ball that crosses
// beneath it, and on the first frame a frame around the whole banner.
std::vector<std::uint8_t> Banner()
{
    std::vector<fixture::Rgb> colors(256);
    colors[0] = {240, 240, 240};
    for (int i = 1; i < 192; ++i) colors[static_cast<std::size_t>(i)] = Hue((i - 1) / 191.0);
    for (int i = 192; i < 256; ++i) {
        auto g = static_cast<std::uint8_t>((i - 192) * 4);
        colors[static_cast<std::size_t>(i)] = {g, g, g};
    }
    fixture::GifBuilder gif;
    gif.Screen(218, 80).GlobalTable(colors).Loop(0);

    const std::string text = "AnimoraDemo";
    const int scale = 3, advance = 6 * scale;
    const int textWidth = static_cast<int>(text.size()) * advance - scale;
    for (int frame = 0; frame < 38; ++frame) {
        Canvas c(218, 80);
        double phase = frame * 2 * kPi / 38;
        if (frame == 0) {
            c.Fill(0, 0, 218, 1, 200);
            c.Fill(0, 79, 218, 80, 200);
            c.Fill(0, 0, 1, 80, 200);
            c.Fill(217, 0, 218, 80, 200);
        }
        int x0 = (218 - textWidth) / 2;
        for (std::size_t k = 0; k < text.size(); ++k) {
            const char* g = Glyph(text[k]);
            int lift = static_cast<int>(std::lround(6 * std::sin(phase + static_cast<double>(k) * 0.6)));
            auto color = static_cast<std::uint8_t>(1 + (static_cast<int>(k) * 17 + frame * 5) % 191);
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g[row * 5 + col] == '1')
                        c.Fill(x0 + static_cast<int>(k) * advance + col * scale, 14 + lift + row * scale,
                               x0 + static_cast<int>(k) * advance + (col + 1) * scale, 14 + lift + (row + 1) * scale,
                               color);
        }
        double ballX = 12 + (218 - 24) * (0.5 - 0.5 * std::cos(phase));
        c.Disc(ballX, 62 + 6 * std::sin(2 * phase), 7, static_cast<std::uint8_t>(1 + (frame * 11) % 191));
        c.Disc(ballX - 2, 60 + 6 * std::sin(2 * phase), 2, 255);
        gif.Frame({.disposal = 2, .delay = 10, .transparentIndex = 0}, c.Crop());
    }
    return gif.Build();
}

// 35 x 38: rings that spread from the centre, in 16 colours.
std::vector<std::uint8_t> Title()
{
    std::vector<fixture::Rgb> colors(16);
    colors[0] = {240, 240, 240};
    for (int i = 1; i < 16; ++i) colors[static_cast<std::size_t>(i)] = Hue(0.55 + (i - 1) / 30.0, 0.8, 0.6 + i / 40.0);
    fixture::GifBuilder gif;
    gif.Screen(35, 38).GlobalTable(colors).Loop(0);
    for (int frame = 0; frame < 5; ++frame) {
        Canvas c(35, 38);
        for (int y = 0; y < 38; ++y)
            for (int x = 0; x < 35; ++x) {
                double d = std::hypot(x - 17, y - 19);
                if (d > 17.5) continue;
                double wave = std::fmod(d - frame * 1.4 + 40, 7.0);
                if (wave < 3.5) c.Put(x, y, static_cast<std::uint8_t>(1 + static_cast<int>(d * 14 / 18) % 15));
            }
        gif.Frame({.disposal = 2, .delay = 10, .transparentIndex = 0}, c.Whole());
    }
    return gif.Build();
}

// 40 x 15: a gradient bar with a glint that runs along it, in 64 colours; a comment stands
// before the trailer.
std::vector<std::uint8_t> Credit()
{
    std::vector<fixture::Rgb> colors(64);
    colors[0] = {240, 240, 240};
    for (int i = 1; i < 56; ++i) colors[static_cast<std::size_t>(i)] = Hue(0.05 + (i - 1) / 110.0, 0.9, 0.9);
    for (int i = 56; i < 64; ++i) {
        auto g = static_cast<std::uint8_t>(200 + (i - 56) * 7);
        colors[static_cast<std::size_t>(i)] = {g, g, g};
    }
    fixture::GifBuilder gif;
    gif.Screen(40, 15).GlobalTable(colors).Loop(0);
    for (int frame = 0; frame < 7; ++frame) {
        Canvas c(40, 15);
        for (int y = 2; y < 13; ++y)
            for (int x = 1; x < 39; ++x) {
                int glint = std::abs(x - (frame * 6 + 3) + (y - 7) / 2);
                std::uint8_t color = glint < 2 ? static_cast<std::uint8_t>(63 - glint * 3)
                                               : static_cast<std::uint8_t>(1 + (x * 54 / 39));
                if ((y == 2 || y == 12) && (x == 1 || x == 38)) continue;  // round the corners
                c.Put(x, y, color);
            }
        gif.Frame({.disposal = 2, .delay = 10, .transparentIndex = 0}, c.Whole());
    }
    gif.Comment("Drawn for the ATLAnimoraDemo About box by its artwork tool, frame by frame, in code. "
                "Seven frames, sixty-four colours.");
    return gif.Build();
}

}  // namespace

int main(int argc, char** argv)
{
    std::string dir = argc > 1 ? argv[1] : "res";
    bool ok = Write(dir + "/banner.gif", Banner()) && Write(dir + "/title.gif", Title()) &&
              Write(dir + "/credit.gif", Credit());
    return ok ? 0 : 1;
}
