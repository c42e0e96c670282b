// Whether a decoded picture needs blending at all.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

namespace plat::codecs {

// True when some pixel (0xAARRGGBB) is not fully opaque.
inline bool AnyPixelTranslucent(std::span<const std::uint32_t> pixels)
{
    return std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t pixel) { return (pixel >> 24) != 0xFF; });
}

}  // namespace plat::codecs
