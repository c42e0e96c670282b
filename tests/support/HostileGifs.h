// Small files that describe far more than they hold, the shapes an attacker sends a picture
// window: tests, fuzz seeds and the player's checks load them and expect memory and time to
// stay bounded.
#pragma once

#include <cstdint>
#include <vector>

namespace fixture {

// A logical screen of 65535 x 65535 with one 1 x 1 image: 35 bytes that ask for a window of
// four billion pixels.
std::vector<std::uint8_t> HugeScreenGif();

// `frames` frames of side x side pixels on a screen of that size, each carrying the LZW data of
// a single pixel: a few bytes a frame that each decode to side * side pixels.
std::vector<std::uint8_t> ManyLargeFramesGif(int frames, std::uint16_t side);

// Three frames whose graphic control extensions carry a block size byte of `controlSize` and
// hold, between control and image, an application extension whose size byte is `appSize`.
std::vector<std::uint8_t> WrongSizeBytesGif(std::uint8_t controlSize, std::uint8_t appSize);

// One image of 65535 x 1 pixels, the longest strip GIF can describe.
std::vector<std::uint8_t> LongStripGif();

// One 4 x 1 image whose LZW data has a minimum code size of 11, as some encoders write.
std::vector<std::uint8_t> CodeSizeElevenGif();

}  // namespace fixture
