#include "tests/support/HostileGifs.h"

#include "tests/support/GifBuilder.h"
#include "tests/support/LzwEncoder.h"

namespace fixture {

std::vector<std::uint8_t> HugeScreenGif()
{
    GifBuilder gif;
    gif.Screen(65535, 65535).GlobalTable(2);
    gif.Image(SolidImage(0, 0, 1, 1, 1));
    return gif.Build();
}

std::vector<std::uint8_t> ManyLargeFramesGif(int frames, std::uint16_t side)
{
    // Clear, one literal, end: the rest of each image is left transparent.
    const std::vector<std::uint8_t> onePixel = LzwEncoder::PackCodes(2, std::vector<int>{4, 1, 5});
    GifBuilder gif;
    gif.Screen(side, side).GlobalTable(2).Loop(0);
    for (int i = 0; i < frames; ++i)
        gif.Frame({.disposal = 1, .delay = 1}, {.width = side, .height = side, .minCodeSize = 2, .rawData = onePixel});
    return gif.Build();
}

}  // namespace fixture
