// Pixels shaped like what people make GIFs of, drawn by the benchmark itself from seeded
// generators (the same on every run), for ImageMagick and gifsicle to turn into GIFs the way
// they turn photos and screen recordings into GIFs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace bench {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // three bytes a pixel, rows top-down
};

// A landscape in continuous tone: a sky that darkens upwards, hills of layered noise with
// texture, soft round shapes, light falling off towards the corners.
RgbImage PhotoScene(int width, int height, std::uint32_t seed);

// The part of the image at (left, top), as a camera pan sees it.
RgbImage Crop(const RgbImage& image, int left, int top, int width, int height);

// A screen recording: a flat desktop with windows, their text being typed line by line, a
// caret and a mouse pointer that moves; one full screen a frame, most of it unchanged.
std::vector<RgbImage> ScreencastFrames(int width, int height, int frames, std::uint32_t seed);

// As a binary PPM (P6); false when it could not be written.
bool WritePpm(const std::filesystem::path& path, const RgbImage& image);

}  // namespace bench
