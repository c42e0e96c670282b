#include "platform/gdi/PixelBuffer.h"

#include <algorithm>
#include <cstring>

namespace plat::gdi {

namespace {

std::size_t Area(int width, int height) { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }

}  // namespace

PixelBuffer::PixelBuffer(int width, int height, std::uint32_t fill)
    : width(std::max(width, 0)), height(std::max(height, 0)), pixels(Area(this->width, this->height), fill)
{
}

void PixelBuffer::Resize(int newWidth, int newHeight, std::uint32_t fill)
{
    newWidth = std::max(newWidth, 0);
    newHeight = std::max(newHeight, 0);
    if (newWidth == width && newHeight == height) return;

    // Built aside first, so a failed allocation leaves the buffer as it was.
    std::vector<std::uint32_t> resized(Area(newWidth, newHeight), fill);
    const int keepWidth = std::min(width, newWidth);
    const int keepHeight = std::min(height, newHeight);
    for (int y = 0; keepWidth > 0 && y < keepHeight; ++y)
        std::memcpy(resized.data() + static_cast<std::size_t>(y) * newWidth, Row(y), keepWidth * sizeof(std::uint32_t));

    pixels = std::move(resized);
    width = newWidth;
    height = newHeight;
}

}  // namespace plat::gdi
