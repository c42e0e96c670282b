// Made-up animations shaped like what the window meets in practice. Every pixel comes from a
// seeded generator, so the bytes are the same on every run and on every machine.
#include "bench/BenchInput.h"

#include "tools/support/GifBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bench {
namespace {

using fixture::GifBuilder;
using fixture::ImageSpec;
using fixture::SolidImage;

class Random {
public:
    explicit Random(std::uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {}
    std::uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t state;
};

// A smooth field in 0..255, the kind of thing a photo quantised to 256 colours shows.
class SmoothField {
public:
    SmoothField()
    {
        for (std::size_t i = 0; i < wave.size(); ++i)
            wave[i] = static_cast<int>(std::lround(std::sin(static_cast<double>(i) * 2 * 3.14159265358979 / 1024) * 64));
    }
    int At(int x, int y, int t) const
    {
        int v = 128 + Wave(x * 11 + t * 9) + Wave(y * 17 - t * 5) / 2 + Wave((x + y) * 5 + t * 13) / 2;
        return std::clamp(v, 0, 255);
    }

private:
    int Wave(int phase) const { return wave[static_cast<std::size_t>(phase) & 1023]; }
    std::array<int, 1024> wave{};
};

// Smooth colour with a little dither, as a quantiser leaves it; `noise` is the dither's reach.
void PaintPhoto(ImageSpec& image, const SmoothField& field, int t, int noise, Random& random)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            int v = field.At(image.left + x, image.top + y, t);
            if (noise) v += random.Below(2 * noise + 1) - noise;
            image.pixels[static_cast<std::size_t>(y) * image.width + x] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
        }
}

BenchInput Finish(std::string name, const GifBuilder& gif, InputKind kind = InputKind::PhotoLike)
{
    BenchInput input;
    input.name = std::move(name);
    input.kind = kind;
    input.bytes = gif.Build();
    return input;
}

// A web banner: a full first frame of dithered photo, then 37 sparkles and captions on differing rectangles,
// drawn over what is there through a transparent colour.
BenchInput Banner()
{
    constexpr int kWidth = 218, kHeight = 80;
    constexpr std::uint8_t kClear = 0;
    GifBuilder gif;
    gif.Screen(kWidth, kHeight).GlobalTable(256).Loop(0);
    SmoothField field;
    Random random(103);

    ImageSpec first = SolidImage(0, 0, kWidth, kHeight);
    PaintPhoto(first, field, 0, 2, random);
    gif.Frame({.disposal = 1, .delay = 20}, first);

    for (int i = 1; i < 38; ++i) {
        int width = 24 + random.Below(kWidth - 24);
        int height = 10 + random.Below(kHeight - 10);
        ImageSpec image = SolidImage(random.Below(kWidth - width + 1), random.Below(kHeight - height + 1), width, height);
        PaintPhoto(image, field, i * 7, 3, random);
        // Glyph-like strokes stay; the rest lets the picture below show through.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (((x / 3 + y / 4 + i) % 5) < 2) image.pixels[static_cast<std::size_t>(y) * width + x] = kClear;
        const int disposal = i % 7 == 0 ? 2 : (i % 11 == 0 ? 3 : 1);
        gif.Frame({.disposal = disposal, .delay = 10, .transparentIndex = kClear}, image);
    }
    return Finish("banner", gif);
}

// A screen recording: a desktop with windows and text, then small updates where someone types,
// the cursor blinks and now and then a window is redrawn. Long runs of one colour throughout.
BenchInput Screencast()
{
    constexpr int kWidth = 640, kHeight = 400;
    GifBuilder gif;
    gif.Screen(kWidth, kHeight).GlobalTable(256).Loop(0);
    Random random(7);

    constexpr std::uint8_t kDesktop = 17, kWindow = 250, kTitle = 40, kText = 3;
    auto textLine = [&](ImageSpec& image, int y, int x0, int x1) {
        // Words as runs of ink with gaps, one pixel row of a glyph band at a time.
        for (int row = y; row < std::min<int>(y + 7, image.height); ++row) {
            int x = x0;
            while (x < x1) {
                int word = 3 + random.Below(30);
                for (int k = x; k < std::min(x + word, x1); ++k)
                    if (random.Below(3)) image.pixels[static_cast<std::size_t>(row) * image.width + k] = kText;
                x += word + 4;
            }
        }
    };

    ImageSpec desktop = SolidImage(0, 0, kWidth, kHeight);
    std::fill(desktop.pixels.begin(), desktop.pixels.end(), kDesktop);
    for (int w = 0; w < 3; ++w) {
        int left = 20 + w * 200, top = 30 + w * 40, width = 260, height = 220;
        left = std::min(left, kWidth - width);
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                desktop.pixels[static_cast<std::size_t>(y) * kWidth + x] = y < top + 18 ? kTitle : kWindow;
        for (int y = top + 24; y < top + height - 10; y += 12) textLine(desktop, y, left + 6, left + width - 6);
    }
    gif.Frame({.disposal = 1, .delay = 10}, desktop);

    int caretX = 30, caretY = 100;
    for (int i = 1; i < 200; ++i) {
        ImageSpec image;
        if (i % 40 == 0) {
            // A window redrawn: a larger, mostly flat rectangle.
            image = SolidImage(100 + random.Below(200), 60 + random.Below(100), 240, 140);
            std::fill(image.pixels.begin(), image.pixels.end(), kWindow);
            for (int y = 0; y < 18; ++y) std::fill_n(image.pixels.begin() + y * 240, 240, kTitle);
            for (int y = 24; y < 130; y += 12) textLine(image, y, 6, 234);
        } else if (i % 3 == 0) {
            // The mouse pointer moved: a small sprite.
            image = SolidImage(random.Below(kWidth - 16), random.Below(kHeight - 20), 16, 20);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 16; ++x)
                    image.pixels[static_cast<std::size_t>(y) * 16 + x] = x <= y ? (x == y || x == 0 ? 0 : 255) : kWindow;
        } else {
            // A few characters typed at the caret.
            int width = 8 + random.Below(40);
            if (caretX + width > kWidth - 20) {
                caretX = 30;
                caretY = caretY + 12 > kHeight - 30 ? 100 : caretY + 12;
            }
            image = SolidImage(caretX, caretY, width, 12);
            std::fill(image.pixels.begin(), image.pixels.end(), kWindow);
            textLine(image, 2, 0, width);
            caretX += width;
        }
        gif.Frame({.disposal = 1, .delay = static_cast<std::uint16_t>(5 + i % 6)}, image);
    }
    return Finish("screencast", gif, InputKind::ScreencastLike);
}

// A clip cut from video: every frame covers the screen, smooth colour under dither.
BenchInput Photo()
{
    constexpr int kWidth = 480, kHeight = 270;
    GifBuilder gif;
    gif.Screen(kWidth, kHeight).GlobalTable(256).Loop(0);
    SmoothField field;
    Random random(120);
    for (int i = 0; i < 120; ++i) {
        ImageSpec image = SolidImage(0, 0, kWidth, kHeight);
        PaintPhoto(image, field, i, 6, random);
        gif.Frame({.disposal = 1, .delay = 4}, image);
    }
    return Finish("photo", gif);
}

BenchInput Interlaced()
{
    constexpr int kWidth = 320, kHeight = 240;
    GifBuilder gif;
    gif.Screen(kWidth, kHeight).GlobalTable(256).Loop(0);
    SmoothField field;
    Random random(31);
    for (int i = 0; i < 30; ++i) {
        ImageSpec image = SolidImage(0, 0, kWidth, kHeight);
        image.interlaced = true;
        PaintPhoto(image, field, i * 3, 2, random);
        gif.Frame({.disposal = 1, .delay = 8}, image);
    }
    return Finish("interlaced", gif);
}

// Each frame brings its own 256-entry palette, as optimisers that quantise per frame write.
BenchInput LocalTables()
{
    constexpr int kWidth = 300, kHeight = 200;
    GifBuilder gif;
    gif.Screen(kWidth, kHeight).GlobalTable(2).Loop(0);
    SmoothField field;
    Random random(40);
    for (int i = 0; i < 40; ++i) {
        ImageSpec image = i == 0 ? SolidImage(0, 0, kWidth, kHeight)
                                 : SolidImage(random.Below(100), random.Below(60), 200 - random.Below(60), 140 - random.Below(40));
        image.localTable = 256;
        PaintPhoto(image, field, i * 5, 4, random);
        gif.Frame({.disposal = 1, .delay = 6}, image);
    }
    return Finish("local-tables", gif);
}

// A thousand small frames, each with a transparent colour, over a small screen: what a load
// keeps for each frame beside its pixels decides its memory.
BenchInput ThousandFrames()
{
    constexpr int kWidth = 64, kHeight = 64, kSide = 16;
    GifBuilder gif;
    gif.Screen(kWidth, kHeight).GlobalTable(16).Loop(0);
    Random random(1000);
    for (int i = 0; i < 1000; ++i) {
        ImageSpec image = SolidImage(random.Below(kWidth - kSide + 1), random.Below(kHeight - kSide + 1), kSide, kSide);
        for (auto& p : image.pixels) p = static_cast<std::uint8_t>(random.Below(16));
        gif.Frame({.disposal = 1, .delay = 4, .transparentIndex = 0}, image);
    }
    return Finish("thousand-frames", gif, InputKind::Other);
}

}  // namespace

std::vector<BenchInput> MakeSyntheticInputs()
{
    std::vector<BenchInput> inputs;
    inputs.push_back(Banner());
    inputs.push_back(Screencast());
    inputs.push_back(Photo());
    inputs.push_back(Interlaced());
    inputs.push_back(LocalTables());
    inputs.push_back(ThousandFrames());
    return inputs;
}

BenchInput MakeSmallAnimation(int width, int height, int frames, std::uint16_t delay, std::uint32_t seed)
{
    GifBuilder gif;
    gif.Screen(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)).GlobalTable(16).Loop(0);
    Random random(seed);
    for (int i = 0; i < frames; ++i) {
        ImageSpec image = SolidImage(0, 0, width, height);
        for (auto& p : image.pixels) p = static_cast<std::uint8_t>(random.Below(16));
        gif.Frame({.disposal = 1, .delay = delay}, image);
    }
    return Finish("small-" + std::to_string(width) + "x" + std::to_string(height), gif, InputKind::Other);
}

}  // namespace bench
