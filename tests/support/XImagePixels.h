// A pixel read back from an X server (XGetPixel) as 0x00RRGGBB, whatever the screen's depth:
// each channel moved to its byte, its bits at the top of it, so a 16-bit screen's 5 bits of
// red read back as 0xF8 at most.
#pragma once

#include <X11/Xlib.h>

#include <bit>
#include <cstdint>

namespace fixture {

inline std::uint32_t RgbOfXPixel(const XImage& image, unsigned long pixel)
{
    const auto channel = [pixel](unsigned long mask, int at) {
        if (mask == 0) return 0u;
        const int bits = std::popcount(mask);
        const auto value = static_cast<std::uint32_t>((pixel & mask) >> std::countr_zero(mask));
        return (bits >= 8 ? value >> (bits - 8) : value << (8 - bits)) << at;
    };
    return channel(image.red_mask, 16) | channel(image.green_mask, 8) | channel(image.blue_mask, 0);
}

}  // namespace fixture
