#include "tests/support/HostileGifs.h"

#include "tools/support/GifBuilder.h"
#include "tools/support/LzwEncoder.h"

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
    // At minimum code size 2 the codes 4, 1 and 5 take 3 bits each, so every frame carries the
    // same two bytes of LZW data whatever `side` is.
    GifBuilder gif;
    gif.Screen(side, side).GlobalTable(2).Loop(0);
    for (int i = 0; i < frames; ++i)
        gif.Frame({.disposal = 1, .delay = 1}, {.width = side, .height = side, .minCodeSize = 2, .rawData = onePixel});
    return gif.Build();
}

std::vector<std::uint8_t> WrongSizeBytesGif(std::uint8_t controlSize, std::uint8_t appSize)
{
    GifBuilder gif;
    gif.Screen(6, 2).GlobalTable(4);
    for (int i = 0; i < 3; ++i) {
        gif.GraphicControl({.disposal = 1, .delay = 10, .transparentIndex = 0, .blockSize = controlSize});
        gif.Application({.subBlocks = {{1, 0, 0}}, .blockSize = appSize});
        gif.Image(SolidImage(2 * i, 0, 2, 2, static_cast<std::uint8_t>(1 + i)));
    }
    return gif.Build();
}

std::vector<std::uint8_t> LongStripGif()
{
    GifBuilder gif;
    gif.Screen(65535, 1).GlobalTable(2);
    gif.Image(SolidImage(0, 0, 65535, 1, 1));
    return gif.Build();
}

std::vector<std::uint8_t> CodeSizeElevenGif()
{
    // Here 2048 is the clear code and 2049 the end code. Literal 2 makes the decoder add entry
    // 2050 as the pair 1, 2, so code 2050 completes the row as 1, 2, 1, 2.
    const std::vector<std::uint8_t> codes = LzwEncoder::PackCodes(11, std::vector<int>{2048, 1, 2, 2050, 2049});
    GifBuilder gif;
    gif.Screen(4, 1).GlobalTable(4);
    gif.Image({.width = 4, .height = 1, .minCodeSize = 11, .rawData = codes});
    return gif.Build();
}

}  // namespace fixture
