// The variable-length LZW decompression of GIF image data.
//
// Decoding follows what browsers accept rather than the letter of the format: the first code
// need not be a clear code, a full table without a clear code goes on with 12-bit codes and
// adds no entries, and anything else that cannot be decoded (a code past the next free table
// slot, codes running out before the end-of-information code) ends the image where it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace plat::codecs {

// Zero bytes that must follow the code data, so a code is fetched with one 8-byte load
// wherever it starts.
inline constexpr std::size_t kLzwInputPadding = 8;
// Bytes past the last pixel that the decoder may scribble on: strings are copied in 16-byte
// chunks and the last chunk may run over.
inline constexpr std::size_t kLzwOutputSlack = 32;

// The minimum code sizes GIF allows; any other value decodes no pixel.
inline constexpr int kLzwMinCodeSizeLow = 2;
inline constexpr int kLzwMinCodeSizeHigh = 8;

// Decodes the codes into pixel indices in stream order and returns how many pixels were
// decoded, at most paddedOut.size() - kLzwOutputSlack; decoding stops once that many are there.
// paddedCodes holds the packed codes followed by kLzwInputPadding zero bytes; paddedOut is the
// pixel count followed by kLzwOutputSlack spare bytes, whose content is undefined afterwards.
std::size_t DecodeLzw(std::span<const std::uint8_t> paddedCodes, int minCodeSize, std::span<std::uint8_t> paddedOut);

}  // namespace plat::codecs
