// An icon or a cursor as USER keeps it, read from an RT_ICON or RT_CURSOR resource.
//
// It holds both what DrawIcon needs (the AND mask and the XOR image, or the alpha of a 32-bit
// image) and what a display backend needs to hand the picture to a window system (straight
// ARGB pixels and the hot spot). It never changes once made, so handles share it freely.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/gdi/MaskedImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace plat::user {

struct IconImage {
    int width = 0;
    int height = 0;
    bool cursor = false;
    // A cursor's from its resource; an icon's is its centre, as the platform reports it.
    POINT hotSpot{0, 0};
    // width * height each, rows top-down.
    std::vector<std::uint32_t> andMask;   // 0x00FFFFFF where the screen shows through, else 0
    std::vector<std::uint32_t> xorImage;  // 0x00RRGGBB, XORed on after the mask
    // 0xAARRGGBB, straight alpha: the image's own alpha when it has one, else opaque where the
    // mask is clear and transparent where it is set. A pixel that inverts the screen (mask set,
    // image not black) has no such form and becomes opaque black.
    std::vector<std::uint32_t> argb;
    // The image carries alpha of its own (32 bits a pixel), so drawing blends by it.
    bool alpha = false;
    // A system cursor's names in a desktop cursor theme, best first, null ended (see
    // display::ArgbImage); null for every other picture.
    const char* const* themeNames = nullptr;

    // Reads an RT_ICON resource, or with `cursor` an RT_CURSOR one (its hot spot first): a
    // BITMAPINFOHEADER whose height counts the colour rows and the mask, the colour table, the
    // XOR rows and the AND rows, bottom-up. Uncompressed 1, 4, 8, 24 and 32 bits a pixel, up to
    // 256 x 256; PNG images and anything malformed or cut short give nothing.
    static std::optional<IconImage> FromResource(std::span<const std::uint8_t> bytes, bool cursor);

    // Built from drawn pixels: ARGB with alpha 0 (transparent) or 255, and pixels to invert.
    static IconImage FromPixels(int width, int height, std::span<const std::uint32_t> argb,
                                std::span<const std::uint8_t> inverted, bool cursor, POINT hotSpot);

    gdi::MaskedImage Drawable() const;
};

}  // namespace plat::user
