// A GIF file cut into one stream per image, for comparing a decoder with the composed
// canvases of a suite or with another decoder image by image.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace fixture {

// One image of a file with everything needed to draw it: a standalone stream of the file's
// header, screen descriptor and global table, the image's own blocks and a trailer, which is
// what the picture window hands to the picture service for each frame.
struct ImageStream {
    std::vector<std::uint8_t> stream;
    int left = 0;
    int top = 0;
    int delay = 0;     // hundredths of a second; 0 without a graphic control extension
    int disposal = 0;  // 0 without a graphic control extension
};

struct GifFileImages {
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<ImageStream> images;
};

// Walks the blocks with their real sizes and stops at the first block it cannot follow.
GifFileImages SplitImages(std::span<const std::uint8_t> file);

}  // namespace fixture
