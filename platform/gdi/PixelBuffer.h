// A rectangle of 32-bit pixels: the storage of bitmaps, window contents and the screen.
//
// Pixels are 0x00RRGGBB in a uint32_t (B, G, R, unused in memory order, as 32-bit device
// independent bitmaps are), rows top-down, one row after the other with no padding.
// Readers and writers hold the buffer's lock while they touch the pixels: a copy that races
// a render may show a torn frame, but never reads memory that is being resized or freed.
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace plat::gdi {

class PixelBuffer {
public:
    PixelBuffer(int width, int height, std::uint32_t fill = 0);

    int Width() const { return width; }
    int Height() const { return height; }

    // The lock that guards the pixels (and the size).
    std::mutex& Mutex() const { return mutex; }

    // With the lock held.
    std::span<std::uint32_t> Pixels() { return pixels; }
    std::span<const std::uint32_t> Pixels() const { return pixels; }
    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
    // Changes the size; the pixels kept are those of the overlap, the rest take `fill`.
    void Resize(int newWidth, int newHeight, std::uint32_t fill = 0);

private:
    mutable std::mutex mutex;
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

// COLORREF (0x00BBGGRR) to and from the pixel format.
inline std::uint32_t PixelFromColorRef(std::uint32_t c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline std::uint32_t ColorRefFromPixel(std::uint32_t p)
{
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

}  // namespace plat::gdi
