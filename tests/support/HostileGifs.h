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

}  // namespace fixture
