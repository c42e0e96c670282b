// Draws the demo's artwork and writes it into a folder (res/ by default).
//
//     make-artwork [OUTDIR]
//
// The pictures are drawn in code so they can be made again byte for byte:
// - banner.gif, 218 x 80, 256 colours, 38 frames on changing sub-rectangles: the word
//   "AnimoraDemo" in blocky letters riding a travelling wave while a rainbow flows through
//   them, and beneath it a ball that bounces from one end to the other and back, squashing a
//   little as it lands over a shadow that shrinks as it rises.
// - title.gif, 35 x 38, 16 colours, 5 frames: a film reel with five holes turning a fifth
//   of a turn, lit from the top left, its edges smoothed against the dialog's grey.
// - credit.gif, 40 x 15, 64 colours, 7 frames and a comment before the trailer: a strip of
//   film with sprocket holes gliding to the left, each of its frames a small sunset landscape.
// - app.ico, 32 x 32 and 16 x 16 at 16 colours: a strip of film whose frame shows an orange
//   "play" triangle on a blue screen.
// - link.cur, 32 x 32 at 16 colours: a white hand with a black outline pointing up, the tip
//   of its index finger at the hot spot (12, 1).
//
// Every GIF frame rests 10 hundredths of a second, is cleared to the background after it
// (disposal 2) and leaves colour 0 transparent; all three loop for ever. Each animation
// moves by whole periods over its frames, so the last frame leads into the first as smoothly
// as any two others.
#include "tools/support/GifBuilder.h"
#include "tools/support/IconBuilder.h"
#include "tools/ToolUsage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr fixture::Rgb kDialogGrey{240, 240, 240};  // what the transparent colour stands for

struct Canvas {
    int width;
    int height;
    std::vector<std::uint8_t> pixels;  // 0 is transparent

    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}

    void Put(int x, int y, std::uint8_t c)
    {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<std::size_t>(y) * width + x] = c;
    }
    std::uint8_t At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? pixels[static_cast<std::size_t>(y) * width + x] : 0;
    }
    void Fill(int x0, int y0, int x1, int y1, std::uint8_t c)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Put(x, y, c);
    }
    // An ellipse by its centre and radii; `color` picks the index of each pixel inside.
    template <class Color>
    void Ellipse(double cx, double cy, double rx, double ry, Color color)
    {
        for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
            for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1) Put(x, y, color(x, y));
            }
    }
    void Ellipse(double cx, double cy, double rx, double ry, std::uint8_t c)
    {
        Ellipse(cx, cy, rx, ry, [c](int, int) { return c; });
    }

    // The smallest rectangle holding every drawn pixel, as an image of the frame.
    fixture::ImageSpec Crop() const
    {
        int x0 = width, y0 = height, x1 = 0, y1 = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y)) {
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
            for (int x = x0; x < x1; ++x) image.pixels.push_back(At(x, y));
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

std::uint8_t Byte(double x) { return static_cast<std::uint8_t>(std::lround(std::clamp(x, 0.0, 1.0) * 255)); }

fixture::Rgb Hue(double h, double s = 0.85, double v = 0.95)
{
    h = (h - std::floor(h)) * 6;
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
    return {Byte(r), Byte(g), Byte(b)};
}

// `amount` of the way from a to b.
fixture::Rgb Mix(fixture::Rgb a, fixture::Rgb b, double amount)
{
    auto channel = [amount](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * amount));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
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

// The banner's colours: 76 bright hues, the same 76 darker (for edges and the ball's shade),
// then greys for shadows and the ball's glint. 76 hues flow by 2 a frame: once round in 38.
constexpr int kHues = 76;
constexpr int kFrames = 38;
std::uint8_t BrightHue(int h) { return static_cast<std::uint8_t>(1 + ((h % kHues) + kHues) % kHues); }
std::uint8_t DarkHue(int h) { return static_cast<std::uint8_t>(1 + kHues + ((h % kHues) + kHues) % kHues); }
constexpr int kFirstGrey = 1 + 2 * kHues;
std::uint8_t Grey(int level)  // level 48 to 252, in steps of 2
{
    return static_cast<std::uint8_t>(kFirstGrey + std::clamp((level - 48) / 2, 0, 255 - kFirstGrey));
}

std::vector<std::uint8_t> Banner()
{
    std::vector<fixture::Rgb> colors(256);
    colors[0] = kDialogGrey;
    for (int i = 0; i < kHues; ++i) {
        colors[static_cast<std::size_t>(BrightHue(i))] = Hue(static_cast<double>(i) / kHues, 0.8, 0.95);
        colors[static_cast<std::size_t>(DarkHue(i))] = Hue(static_cast<double>(i) / kHues, 0.9, 0.55);
    }
    for (int i = kFirstGrey; i < 256; ++i) {
        auto g = static_cast<std::uint8_t>(48 + (i - kFirstGrey) * 2);
        colors[static_cast<std::size_t>(i)] = {g, g, g};
    }
    fixture::GifBuilder gif;
    gif.Screen(218, 80).GlobalTable(colors).Loop(0);

    const std::string text = "AnimoraDemo";
    const int scale = 3, advance = 6 * scale;
    const int textWidth = static_cast<int>(text.size()) * advance - scale;
    const int textLeft = (218 - textWidth) / 2;
    // The rainbow's hue at a column of the word, at a frame.
    auto hueAt = [&](double x, int frame) { return static_cast<int>(std::lround((x - textLeft) * 7 / advance)) - 2 * frame; };

    for (int frame = 0; frame < kFrames; ++frame) {
        Canvas c(218, 80);
        const double phase = frame * 2 * kPi / kFrames;

        // Letters: a soft shadow, a dark edge below and right, the letter itself.
        for (int layer = 0; layer < 3; ++layer) {
            for (std::size_t k = 0; k < text.size(); ++k) {
                const char* g = Glyph(text[k]);
                const int left = textLeft + static_cast<int>(k) * advance;
                const int top = 11 + static_cast<int>(std::lround(5 * std::sin(phase - static_cast<double>(k) * 0.55)));
                const int hue = hueAt(left + 7, frame);
                const int shift = layer == 0 ? 3 : layer == 1 ? 1 : 0;
                const std::uint8_t color = layer == 0 ? Grey(206) : layer == 1 ? DarkHue(hue) : BrightHue(hue);
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (g[row * 5 + col] == '1')
                            c.Fill(left + col * scale + shift, top + row * scale + shift,
                                   left + (col + 1) * scale + shift, top + (row + 1) * scale + shift, color);
            }
        }

        // The ball: over and back with eased turns, three bounces each way.
        constexpr double kGround = 77, kRadius = 6.5, kLift = 17;
        const double x = 12 + 194 * (0.5 - 0.5 * std::cos(phase));
        const double height = kLift * std::fabs(std::sin(3 * phase));
        const double squash = height < 2.5 ? 0.18 * (1 - height / 2.5) : 0;
        const double rx = kRadius * (1 + squash), ry = kRadius * (1 - squash);
        const double cy = kGround - ry - height;
        const double nearness = 1 - height / kLift;
        c.Ellipse(x, kGround + 0.5, kRadius * (0.5 + 0.6 * nearness), 1.9, Grey(static_cast<int>(206 - 56 * nearness)));
        const int hue = hueAt(x, frame);
        c.Ellipse(x, cy, rx, ry, [&](int px, int py) {
            // Lit from the top left: the part away from the light takes the darker hue.
            const double lx = (px + 0.5 - (x - 1.8)) / rx, ly = (py + 0.5 - (cy - 1.8)) / ry;
            return lx * lx + ly * ly <= 1 ? BrightHue(hue) : DarkHue(hue);
        });
        c.Ellipse(x - 2.4, cy - 2.4, 1.7, 1.5, Grey(252));

        gif.Frame({.disposal = 2, .delay = 10, .transparentIndex = 0}, c.Crop());
    }
    return gif.Build();
}

// Share of the pixel (x, y) that `inside` covers, from 4 x 4 samples.
template <class Inside>
double Coverage(int x, int y, Inside inside)
{
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) ? 1 : 0;
    return hits / 16.0;
}

std::vector<std::uint8_t> Title()
{
    // Three shades of the reel's steel blue, each at five strengths over the dialog's grey,
    // so the edges blend in: 1 + shade * 5 + strength.
    const fixture::Rgb shades[3] = {{34, 54, 98}, {52, 84, 146}, {92, 132, 200}};
    std::vector<fixture::Rgb> colors(16);
    colors[0] = kDialogGrey;
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < 5; ++k)
            colors[static_cast<std::size_t>(1 + s * 5 + k)] = Mix(kDialogGrey, shades[s], (k + 1) / 5.0);
    fixture::GifBuilder gif;
    gif.Screen(35, 38).GlobalTable(colors).Loop(0);

    const double cx = 17.5, cy = 19, radius = 16.8;
    for (int frame = 0; frame < 5; ++frame) {
        // Five holes: a fifth of a turn over the five frames looks the same as no turn.
        const double turn = frame * (2 * kPi / 5) / 5;
        auto inside = [&](double x, double y) {
            const double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
            if (d > radius || (d > 13.2 && d < 14.4) || d < 1.6) return false;  // the rim's groove, the spindle
            for (int k = 0; k < 5; ++k) {
                const double a = turn + k * 2 * kPi / 5 - kPi / 2;
                if (std::hypot(x - (cx + 7.6 * std::cos(a)), y - (cy + 7.6 * std::sin(a))) < 4.1) return false;
            }
            return true;
        };
        Canvas c(35, 38);
        for (int y = 0; y < 38; ++y)
            for (int x = 0; x < 35; ++x) {
                const double cover = Coverage(x, y, inside);
                if (cover <= 0.1) continue;
                const double light = (-(x + 0.5 - cx) * 0.6 - (y + 0.5 - cy) * 0.8) / radius;  // -1 to 1
                const int shade = light > 0.3 ? 2 : light > -0.35 ? 1 : 0;
                const int strength = std::clamp(static_cast<int>(std::lround(cover * 5)) - 1, 0, 4);
                c.Put(x, y, static_cast<std::uint8_t>(1 + shade * 5 + strength));
            }
        gif.Frame({.disposal = 2, .delay = 10, .transparentIndex = 0}, c.Whole());
    }
    return gif.Build();
}

std::vector<std::uint8_t> Credit()
{
    // 1-3 the film's greys, 4-27 the sky from high blue down to the glow at the horizon,
    // 28-35 the sun, 36-47 the hills from far to near, the rest a grey ramp.
    std::vector<fixture::Rgb> colors(64);
    colors[0] = kDialogGrey;
    colors[1] = {28, 26, 32};
    colors[2] = {46, 44, 52};
    colors[3] = {70, 66, 78};
    for (int i = 0; i < 24; ++i) {
        const double t = i / 23.0;
        colors[static_cast<std::size_t>(4 + i)] =
            t < 0.6 ? Mix({46, 70, 160}, {170, 110, 170}, t / 0.6) : Mix({170, 110, 170}, {255, 170, 90}, (t - 0.6) / 0.4);
    }
    for (int i = 0; i < 8; ++i) colors[static_cast<std::size_t>(28 + i)] = Mix({255, 236, 150}, {250, 140, 40}, i / 7.0);
    for (int i = 0; i < 12; ++i) colors[static_cast<std::size_t>(36 + i)] = Mix({96, 80, 130}, {30, 70, 46}, i / 11.0);
    for (int i = 48; i < 64; ++i) {
        auto g = static_cast<std::uint8_t>(16 * (i - 48) + 8);
        colors[static_cast<std::size_t>(i)] = {g, g, g};
    }
    fixture::GifBuilder gif;
    gif.Screen(40, 15).GlobalTable(colors).Loop(0);

    // One frame of film is 14 pixels wide; the strip moves 2 a frame, one film frame in 7.
    constexpr int kPitch = 14;
    for (int frame = 0; frame < 7; ++frame) {
        Canvas c(40, 15);
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 40; ++x) {
                const int u = ((x + 2 * frame) % kPitch + kPitch) % kPitch;  // place inside its film frame
                std::uint8_t color = y == 0 || y == 14 ? 3 : 1;
                if ((y == 1 || y == 2 || y == 12 || y == 13) && (u % 7 == 2 || u % 7 == 3)) color = 0;  // sprocket holes
                if (y >= 4 && y <= 10 && u >= 1 && u <= 12) {
                    const int px = u - 1, py = y - 4;  // 12 x 7
                    const double sun = std::hypot(px - 7.5, py - 3.6);
                    const double hill = 4.6 + 0.9 * std::sin(px * 0.7 + 0.8);
                    const double nearHill = 5.4 + 0.7 * std::sin(px * 0.5 + 2.6);
                    if (py + 0.5 > nearHill)
                        color = static_cast<std::uint8_t>(44 + std::min(3, py - 5));
                    else if (py + 0.5 > hill)
                        color = static_cast<std::uint8_t>(37 + std::min(4, py - 3));
                    else if (sun < 1.9)
                        color = static_cast<std::uint8_t>(28 + std::min(7, static_cast<int>(sun * 3)));
                    else
                        color = static_cast<std::uint8_t>(4 + std::min(23, py * 4 + static_cast<int>(std::lround(3 / (1 + sun)))));
                }
                if ((y == 3 || y == 11) && u >= 1 && u <= 12) color = 2;  // the frame's edge
                c.Put(x, y, color);
            }
        gif.Frame({.disposal = 2, .delay = 10, .transparentIndex = 0}, c.Whole());
    }
    gif.Comment("Drawn for the ATLAnimoraDemo About box by its artwork tool, frame by frame, in code. "
                "Seven frames, sixty-four colours.");
    return gif.Build();
}

// The icon's and the cursor's 16 colours.
const std::vector<fixture::Rgb> kIconPalette = {
    {0, 0, 0},       {48, 46, 54},   {84, 82, 94},    {150, 150, 158}, {255, 255, 255}, {22, 44, 110},
    {40, 86, 176},   {84, 140, 224}, {150, 196, 248}, {196, 84, 16},   {246, 148, 30},  {255, 212, 80},
    {200, 200, 206}, {228, 228, 232}, {120, 40, 20},  {255, 240, 200},
};
enum IconColor : std::uint8_t {
    kBlack, kFilm, kFilmEdge, kGrey, kWhite, kNavy, kBlue, kSky, kPale, kDeepOrange, kOrange, kYellow,
    kLightGrey, kPaleGrey, kBrown, kCream
};

// A strip of film around a screen with a play triangle; `size` is 32 or 16.
fixture::IconImageSpec FilmIcon(int size)
{
    fixture::IconImageSpec image{.width = size, .height = size, .bitCount = 4, .palette = kIconPalette};
    image.indices.assign(static_cast<std::size_t>(size) * size, kBlack);
    image.mask.assign(static_cast<std::size_t>(size) * size, 1);
    auto put = [&](int x, int y, std::uint8_t c) {
        if (x < 0 || y < 0 || x >= size || y >= size) return;
        image.indices[static_cast<std::size_t>(y) * size + x] = c;
        image.mask[static_cast<std::size_t>(y) * size + x] = 0;
    };
    // The strip, its corners cut, with a black outline.
    const int left = 0, right = size - 1;
    const int margin = size == 32 ? 4 : 1;
    const int top = margin, bottom = size - 1 - margin;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const bool corner = (x == left || x == right) && (y == top || y == bottom);
            if (corner) continue;
            const bool edge = x == left || x == right || y == top || y == bottom;
            put(x, y, edge ? kBlack : kFilm);
        }
    // Sprocket holes along both edges.
    const int pitch = size == 32 ? 4 : 3, hole = size == 32 ? 2 : 1;
    for (int x = 2; x + hole <= right - 1; x += pitch)
        for (int d = 0; d < hole; ++d)
            for (int e = 0; e < hole; ++e) {
                put(x + d, top + 2 + e, kPaleGrey);
                put(x + d, bottom - 1 - hole + e, kPaleGrey);
            }
    // The screen: a blue that lightens towards the top, framed in the strip's lighter grey.
    const int sLeft = 2, sRight = size - 3;
    const int sTop = top + 3 + hole, sBottom = bottom - 3 - hole;
    for (int y = sTop - 1; y <= sBottom + 1; ++y)
        for (int x = sLeft - 1; x <= sRight + 1; ++x) {
            if (y < sTop || y > sBottom || x < sLeft || x > sRight) {
                put(x, y, kFilmEdge);
                continue;
            }
            const double t = static_cast<double>(y - sTop) / std::max(1, sBottom - sTop);
            put(x, y, t < 0.12 ? kPale : t < 0.4 ? kSky : t < 0.75 ? kBlue : kNavy);
        }
    // The play triangle, pointing right: orange with a yellow upper half and a dark rim.
    const double cy = (sTop + sBottom + 1) / 2.0;
    const double half = size == 32 ? (sBottom - sTop + 1) * 0.42 : 3.0, depth = size == 32 ? half * 1.6 : 5.0;
    const double tipX = size / 2.0 + depth / 2;
    auto inTriangle = [&](int x, int y) {
        const double px = tipX - (x + 0.5), py = y + 0.5 - cy;  // px: distance back from the tip
        return px >= 0 && px <= depth && std::fabs(py) <= half * px / depth;
    };
    for (int y = sTop; y <= sBottom; ++y)
        for (int x = sLeft; x <= sRight; ++x) {
            if (!inTriangle(x, y)) continue;
            const bool rim = !inTriangle(x - 1, y) || !inTriangle(x + 1, y) || !inTriangle(x, y - 1) || !inTriangle(x, y + 1);
            put(x, y, rim && size > 16 ? kBrown : y + 0.5 < cy ? kYellow : kOrange);
        }
    return image;
}

// A hand pointing up, drawn as shapes whose outline is worked out from the fill.
fixture::IconImageSpec HandCursor()
{
    constexpr int kSize = 32;
    std::vector<bool> fill(kSize * kSize, false);
    auto set = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < kSize && y < kSize) fill[static_cast<std::size_t>(y) * kSize + x] = true;
    };
    auto rect = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set(x, y);
    };
    rect(11, 2, 13, 15);   // index finger: its outline's top row is y = 1, centred on x = 12
    rect(15, 8, 17, 15);   // middle finger
    rect(19, 9, 21, 15);   // ring finger
    rect(23, 11, 24, 16);  // little finger
    rect(11, 15, 24, 22);  // palm
    rect(12, 23, 23, 24);  // heel of the hand, narrower
    for (int y = 13; y <= 21; ++y)  // thumb, reaching out to the left and up
        for (int x = 4; x <= 11; ++x) {
            const double t = std::clamp(((x - 5.0) * 0.6 + (y - 14.0) * 0.8) / 8.0, 0.0, 1.0);
            const double px = 5.0 + 4.8 * t, py = 14.0 + 6.4 * t;
            if (std::hypot(x - px, y - py) <= 1.6) set(x, y);
        }
    auto filled = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kSize && y < kSize && fill[static_cast<std::size_t>(y) * kSize + x];
    };

    fixture::IconImageSpec image{.width = kSize, .height = kSize, .bitCount = 4, .palette = kIconPalette,
                                 .hotSpotX = 12, .hotSpotY = 1};
    image.indices.assign(kSize * kSize, kBlack);
    image.mask.assign(kSize * kSize, 1);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * kSize + x;
            if (filled(x, y)) {
                // Shade the right side of each finger and the palm's lower edge.
                const bool shaded = !filled(x + 1, y) || !filled(x, y + 1);
                image.indices[at] = shaded ? kLightGrey : kWhite;
                image.mask[at] = 0;
            } else if (filled(x - 1, y) || filled(x + 1, y) || filled(x, y - 1) || filled(x, y + 1)) {
                image.indices[at] = kBlack;  // the outline, and the lines between the fingers
                image.mask[at] = 0;
            }
        }
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    const tools::ToolUsage usage{"usage: make-artwork [OUTDIR]\n"
                                 "Draws the demo's artwork (banner.gif, title.gif, credit.gif, app.ico, link.cur)\n"
                                 "into OUTDIR, res by default.\n",
                                 0, 1};
    if (auto exitCode = tools::CheckToolArguments({argv, static_cast<std::size_t>(argc)}, usage)) return *exitCode;
    std::string dir = argc > 1 ? argv[1] : "res";
    bool ok = Write(dir + "/banner.gif", Banner()) && Write(dir + "/title.gif", Title()) &&
              Write(dir + "/credit.gif", Credit()) &&
              Write(dir + "/app.ico", fixture::IconFile({FilmIcon(32), FilmIcon(16)})) &&
              Write(dir + "/link.cur", fixture::IconFile({HandCursor()}, true));
    return ok ? 0 : 1;
}
