// JPEG through libjpeg-turbo: baseline, progressive and arithmetic-coded streams in gray,
// YCbCr, RGB, CMYK and YCCK, to opaque RGB.
//
// Corrupt entropy data that libjpeg can resynchronise past is decoded as libjpeg sees it; a
// stream that ends before its pixels do is refused, as is one with an absurd number of scans
// (which would only burn time). A missing end-of-image marker after complete pixel data is
// not an error.
#pragma once

#include "platform/codecs/DecodedImage.h"

#include <cstdint>
#include <optional>
#include <span>

namespace plat::codecs {

std::optional<RgbaImage> DecodeJpeg(std::span<const std::uint8_t> data);

}  // namespace plat::codecs
