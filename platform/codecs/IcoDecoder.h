// Icon (.ico) and cursor (.cur) files: a directory of images, each a DIB with an AND mask or
// an embedded PNG.
//
// The picture of a file is its best image: the one with the most pixels, then the most bits
// a pixel, then the earliest in the directory. Size and depth are taken from each image's own
// header, since directory entries often misstate them (a width of 0 there means 256). When
// the best image does not decode, the next best is tried.
#pragma once

#include "platform/codecs/DecodedImage.h"

#include <cstdint>
#include <optional>
#include <span>

namespace plat::codecs {

struct IconFileImage {
    RgbaImage image;
    bool cursor = false;
    // The cursor's hot spot, from its directory entry; zero for an icon.
    int hotSpotX = 0;
    int hotSpotY = 0;
};

// The best image of an icon or cursor file.
std::optional<IconFileImage> DecodeIconFile(std::span<const std::uint8_t> file);

// The same, the picture alone.
std::optional<RgbaImage> DecodeIco(std::span<const std::uint8_t> file);

// One image as an icon file or an icon resource stores it: a PNG, or a DIB whose header counts
// the AND mask in its height.
std::optional<RgbaImage> DecodeIconImage(std::span<const std::uint8_t> image);

}  // namespace plat::codecs
