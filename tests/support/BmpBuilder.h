// Writes small uncompressed BMP files, for tests of the picture service and the window.
#pragma once

#include <cstdint>
#include <vector>

namespace fixture {

// A 24-bit bottom-up BMP of width x height pixels of one colour (0x00BBGGRR).
std::vector<std::uint8_t> SolidBmp(int width, int height, std::uint32_t colorRef);

}  // namespace fixture
