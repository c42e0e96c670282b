// Drawing an image through an AND mask and an XOR image, or blended by its own alpha: how icons
// and cursors reach a DC's pixels.
//
// A pixel becomes (pixel AND mask) XOR image, so a set mask keeps the pixel (transparent with
// a black image, inverted with a white one) and a clear mask replaces it with the image. An
// image with an alpha channel is blended by it instead, as the platform draws such icons.
#pragma once

#include "platform/gdi/Canvas.h"

#include <cstdint>
#include <span>

namespace plat::gdi {

struct MaskedImage {
    int width = 0;
    int height = 0;
    // width * height each, rows top-down.
    std::span<const std::uint32_t> andMask;   // 0x00FFFFFF keeps the pixel beneath, 0 clears it
    std::span<const std::uint32_t> xorImage;  // 0x00RRGGBB
    std::span<const std::uint32_t> argb;      // 0xAARRGGBB straight alpha; empty when the image has none
};

// Which parts DrawMaskedImage applies: both make the whole picture.
inline constexpr unsigned kMaskPart = 1;
inline constexpr unsigned kImagePart = 2;

// Draws the image stretched (nearest pixel) to cx x cy at (x, y) of the canvas (DC coordinates),
// clipped as every drawing call is. The mask alone ANDs the mask in; the image alone copies
// the image, or blends it when it has alpha.
void DrawMaskedImage(const Canvas& canvas, int x, int y, int cx, int cy, const MaskedImage& image, unsigned parts);

}  // namespace plat::gdi
