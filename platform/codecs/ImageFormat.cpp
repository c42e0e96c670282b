#include "platform/codecs/ImageFormat.h"

#include "platform/codecs/ByteOrder.h"

#include <algorithm>
#include <array>

namespace plat::codecs {

namespace {

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> data, const std::array<std::uint8_t, N>& magic)
{
    return data.size() >= N && std::equal(magic.begin(), magic.end(), data.begin());
}

}  // namespace

ImageFormat DetectImageFormat(std::span<const std::uint8_t> data)
{
    static constexpr std::array<std::uint8_t, 6> kGif87{'G', 'I', 'F', '8', '7', 'a'};
    static constexpr std::array<std::uint8_t, 6> kGif89{'G', 'I', 'F', '8', '9', 'a'};
    static constexpr std::array<std::uint8_t, 8> kPng{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr std::array<std::uint8_t, 3> kJpeg{0xFF, 0xD8, 0xFF};
    static constexpr std::array<std::uint8_t, 2> kBmp{'B', 'M'};

    if (StartsWith(data, kGif87) || StartsWith(data, kGif89)) return ImageFormat::Gif;
    if (StartsWith(data, kPng)) return ImageFormat::Png;
    if (StartsWith(data, kJpeg)) return ImageFormat::Jpeg;
    if (StartsWith(data, kBmp)) return ImageFormat::Bmp;
    // Four bytes of icon magic are common in other data, so the type and a nonzero count must
    // also be right before the bytes are taken for an icon.
    if (data.size() >= 6 && LoadU16Le(data, 0) == 0) {
        std::uint16_t type = LoadU16Le(data, 2);
        if ((type == 1 || type == 2) && LoadU16Le(data, 4) != 0) return ImageFormat::Ico;
    }
    return ImageFormat::Unknown;
}

}  // namespace plat::codecs
