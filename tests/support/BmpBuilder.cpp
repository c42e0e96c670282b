#include "tests/support/BmpBuilder.h"

namespace fixture {

std::vector<std::uint8_t> SolidBmp(int width, int height, std::uint32_t colorRef)
{
    const int stride = (width * 3 + 3) & ~3;  // rows are padded to four bytes
    const std::uint32_t dataSize = static_cast<std::uint32_t>(stride) * static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> b(54 + dataSize, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 54);  // pixels after the 14-byte file header and the 40-byte info header
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));  // positive: bottom-up
    b[26] = 1;                                       // planes
    b[28] = 24;                                      // bits per pixel
    put32(34, dataSize);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::size_t at = 54 + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3;
            b[at] = static_cast<std::uint8_t>(colorRef >> 16);      // blue
            b[at + 1] = static_cast<std::uint8_t>(colorRef >> 8);   // green
            b[at + 2] = static_cast<std::uint8_t>(colorRef);        // red
        }
    return b;
}

}  // namespace fixture
