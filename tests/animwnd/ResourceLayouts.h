// Fixtures laid out like the program's three GIF resources: the same screens, tables,
// extensions, frame rectangles and frame counts, other pixels. The scanner tests use them to
// pin down the offsets the resources are known for without depending on the artwork.
#pragma once

#include "tools/support/GifBuilder.h"

#include <string>

namespace resource_layouts {

// Every frame of the resources: disposal 2, 10 hundredths of a second, colour 0 transparent
// (packed byte 0x09).
inline constexpr fixture::Gce kResourceGce{.disposal = 2, .delay = 10, .transparentIndex = 0};

inline fixture::GifFile Banner()
{
    fixture::GifBuilder gif;
    gif.Screen(218, 80).GlobalTable(256).Loop(0);
    for (int i = 0; i < 38; ++i) {
        fixture::ImageSpec image{.left = static_cast<std::uint16_t>(i % 7),
                                 .top = static_cast<std::uint16_t>(i % 3),
                                 .width = static_cast<std::uint16_t>(180 + i),
                                 .height = 77};
        if (i == 0) image = {.width = 218, .height = 80};
        if (i == 1) image = {.left = 0, .top = 1, .width = 188, .height = 78};
        if (i == 37) image = {.left = 14, .top = 0, .width = 174, .height = 80};
        gif.Frame(kResourceGce, image);
    }
    return gif.BuildFile();
}

inline fixture::GifFile Title()
{
    fixture::GifBuilder gif;
    gif.Screen(35, 38).GlobalTable(16).Loop(0);
    for (int i = 0; i < 5; ++i) gif.Frame(kResourceGce, {.width = 35, .height = 38});
    return gif.BuildFile();
}

inline fixture::GifFile Credit()
{
    fixture::GifBuilder gif;
    gif.Screen(40, 15).GlobalTable(64).Loop(0);
    for (int i = 0; i < 7; ++i) gif.Frame(kResourceGce, {.width = 40, .height = 15});
    gif.Comment(std::string(130, 'c'));
    return gif.BuildFile();
}

}  // namespace resource_layouts
