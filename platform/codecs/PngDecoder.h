// PNG through libpng: every colour type and depth, tRNS and Adam7 interlacing, to 8-bit RGBA.
//
// A stream that ends early or fails a check of libpng's (critical chunk CRC, zlib data) is
// refused as a whole; no partial picture is returned. Gamma and colour-profile chunks are
// ignored, as the rest of the display pipeline has no colour management.
#pragma once

#include "platform/codecs/DecodedImage.h"

#include <cstdint>
#include <optional>
#include <span>

namespace plat::codecs {

std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> data);

}  // namespace plat::codecs
