// Writes icon and cursor images and files from a description in code, for the artwork tool
// and for tests of icon loading.
//
//     fixture::IconImageSpec image{.width = 16, .height = 16, .bitCount = 4, .palette = colours};
//     image.indices = ...;  // 16 * 16 palette indices, top row first
//     image.mask = ...;     // 16 * 16, 1 where the screen shows through
//     std::vector<std::uint8_t> ico = fixture::IconFile({image});
//
// Images are stored the one way icon files and icon resources hold them: a 40-byte
// BITMAPINFOHEADER whose height counts both the colour (XOR) rows and the 1-bit AND mask,
// the colour table, the XOR rows and then the AND rows, each bottom-up and padded to 32 bits.
#pragma once

#include "tools/support/GifBuilder.h"

#include <cstdint>
#include <vector>

namespace fixture {

struct IconImageSpec {
    int width = 32;
    int height = 32;
    int bitCount = 4;                     // 1, 4 or 8 through `palette`; 24 or 32 from `argb`
    std::vector<Rgb> palette{};           // padded with black to 2^bitCount entries
    std::vector<std::uint8_t> indices{};  // width * height palette indices, top row first
    std::vector<std::uint32_t> argb{};    // width * height 0xAARRGGBB, top row first
    std::vector<std::uint8_t> mask{};     // width * height, 1 where the screen shows through; empty: none
    std::uint16_t hotSpotX = 0;           // cursor files only
    std::uint16_t hotSpotY = 0;
};

// The image as an RT_ICON resource (and an icon file's entry) holds it.
std::vector<std::uint8_t> IconDib(const IconImageSpec& image);

// The same with the hot spot in front, as an RT_CURSOR resource holds it.
std::vector<std::uint8_t> CursorResource(const IconImageSpec& image);

// An .ico file of these images, or with `cursor` a .cur file.
std::vector<std::uint8_t> IconFile(const std::vector<IconImageSpec>& images, bool cursor = false);

}  // namespace fixture
