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

// The code bytes the decoder holds at a time, taken from the sub-block chain as it goes and
// refilled when the next code would run past them. Bounded so that decoding needs no memory
// that grows with the image data; a few KiB keep the refills rare and the window in L1.
inline constexpr std::size_t kLzwCodeWindow = 4096;
// Bytes past the last pixel that the decoder may scribble on: strings are copied in 16-byte
// chunks and the last chunk may run over.
inline constexpr std::size_t kLzwOutputSlack = 32;

// The minimum code sizes decoded; any other value decodes no pixel (and the GIF decoder
// refuses an image that has one, GifDecodeError::BadCodeSize). GIF itself allows 2 to 8,
// but files with 1 (two-colour images: clear code 2, end code 3, the first code 2 bits wide)
// and with 9 to 11 exist and the common readers draw them, so they are read too: their codes
// still fit the 12-bit table. A literal of 256 or more keeps its low byte as its index, as a
// reader that stores one byte a pixel makes of it.
inline constexpr int kLzwMinCodeSizeLow = 1;
inline constexpr int kLzwMinCodeSizeHigh = 11;

// Why decoding stopped. Only ImageFull leaves no pixel missing: the decoder stops the moment
// the last pixel is written and reads no further code, so a well-formed stream ends here and
// its end code is never seen. Every other reason means the codes ended the image early.
enum class LzwStop {
    // Every pixel asked for was decoded.
    ImageFull,
    // The end-of-information code came before the last pixel.
    EndCode,
    // A code that cannot be decoded: past the next free table entry, or, right after a clear
    // code, a table code (there is no previous string yet to build the entry from).
    BadCode,
    // The code data ended, without an end code, before the last pixel.
    DataRanOut,
    // The minimum code size lies outside kLzwMinCodeSizeLow..kLzwMinCodeSizeHigh; no code was read.
    BadCodeSize,
};

struct LzwResult {
    // Pixels written, from the first, at most paddedOut.size() - kLzwOutputSlack.
    std::size_t pixels = 0;
    LzwStop stop = LzwStop::ImageFull;
};

// Decodes the codes into pixel indices in stream order; decoding stops once
// paddedOut.size() - kLzwOutputSlack pixels are there. subBlocks is the image data's sub-block
// chain, from the first sub-block's size byte on: the codes are packed across the sub-blocks
// as if they were one run, and are read as GifSubBlockReader reads a chain, so a chain cut
// off by the end of the span yields the bytes there and nothing past the terminator is read.
// paddedOut is the pixel count followed by kLzwOutputSlack spare bytes, whose content is
// undefined afterwards. An output shorter than its slack counts as room for no pixel
// (ImageFull); an output of no pixels is full from the start.
LzwResult DecodeLzw(std::span<const std::uint8_t> subBlocks, int minCodeSize, std::span<std::uint8_t> paddedOut);

}  // namespace plat::codecs
