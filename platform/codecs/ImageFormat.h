// Which decoder a block of image bytes belongs to, told by its first bytes alone.
#pragma once

#include <cstdint>
#include <span>

namespace plat::codecs {

enum class ImageFormat {
    Unknown,
    Gif,   // "GIF87a" or "GIF89a"
    Bmp,   // "BM"
    Ico,   // icon (type 1) or cursor (type 2) directory with at least one entry
    Jpeg,  // SOI marker followed by another marker
    Png,   // the eight-byte PNG signature
};

// Looks at the signature only; whether the rest of the data is sound is the decoder's business.
ImageFormat DetectImageFormat(std::span<const std::uint8_t> data);

}  // namespace plat::codecs
