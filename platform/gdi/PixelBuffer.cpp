#include "platform/gdi/PixelBuffer.h"

#include <algorithm>
#include <cstring>

namespace plat::gdi {

namespace {

std::size_t AreaOf(int width, int height) { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }

// Pixels of storage small enough to keep through any shrink (16 KB).
constexpr std::size_t kKeptSmall = 4096;

}  // namespace

PixelBuffer::PixelBuffer(int w, int h, std::uint32_t fill)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      storage(AreaOf(width, height), PixelStorage::Unfilled()),
      untouchedFill(fill)
{
    pendingFill = !(storage.Zeroed() && fill == 0) && Area() > 0;
}

void PixelBuffer::WriteFill() const
{
    std::fill(storage.Data(), storage.Data() + Area(), untouchedFill);
    pendingFill = false;
}

void PixelBuffer::FillAll(std::uint32_t fill)
{
    // What the pixels held no longer matters: they are all owed the new colour.
    untouched = true;
    untouchedFill = fill;
    pendingFill = Area() > 0;
    CountChange();
}

void PixelBuffer::FillRange(std::size_t from, std::size_t to, std::uint32_t fill)
{
    if (from < to) std::fill(storage.Data() + from, storage.Data() + to, fill);
}

void PixelBuffer::Resize(int newWidth, int newHeight, std::uint32_t fill)
{
    newWidth = std::max(newWidth, 0);
    newHeight = std::max(newHeight, 0);
    if (newWidth == width && newHeight == height) return;

    // Storage that fits is kept, unless it would hold more than four times what is needed
    // and more than a few kilobytes: a control made at a placeholder's size and shrunk to a
    // tiny picture keeps what it had rather than paying for new storage.
    const std::size_t newArea = AreaOf(newWidth, newHeight);
    if (newArea <= storage.Count() && (newArea >= storage.Count() / 4 || storage.Count() <= kKeptSmall)) {
        ResizeInPlace(newWidth, newHeight, fill);
        return;
    }

    // Built aside first, so a failed allocation leaves the buffer as it was.
    // When nothing was drawn, every pixel, kept or new, is the fill, owed as before.
    const bool allFill = untouched && fill == untouchedFill;
    if (allFill) {
        PixelStorage resized(newArea, PixelStorage::Unfilled());
        storage = std::move(resized);
        width = newWidth;
        height = newHeight;
        pendingFill = !(storage.Zeroed() && fill == 0) && Area() > 0;
        CountChange();
        return;
    }
    Settle();
    PixelStorage resized(newArea, fill);
    {
        const int keepWidth = std::min(width, newWidth);
        const int keepHeight = std::min(height, newHeight);
        for (int y = 0; keepWidth > 0 && y < keepHeight; ++y)
            std::memcpy(resized.Data() + static_cast<std::size_t>(y) * newWidth,
                        storage.Data() + static_cast<std::size_t>(y) * width, keepWidth * sizeof(std::uint32_t));
    }
    storage = std::move(resized);
    width = newWidth;
    height = newHeight;
    untouched = false;
    CountChange();
}

void PixelBuffer::ResizeInPlace(int newWidth, int newHeight, std::uint32_t fill)
{
    std::uint32_t* data = storage.Data();
    const std::size_t oldArea = Area();
    const std::size_t newArea = AreaOf(newWidth, newHeight);
    if (untouched && fill == untouchedFill) {
        // Every pixel is the fill, wherever its row now begins; still owed, or written here.
        if (!pendingFill) FillRange(oldArea, newArea, fill);
        pendingFill = pendingFill && newArea > 0;
    } else {
        Settle();
        const int keepWidth = std::min(width, newWidth);
        const int keepHeight = std::min(height, newHeight);
        if (newWidth <= width) {
            // Rows move towards the start: first row first.
            for (int y = 1; y < keepHeight; ++y)
                std::memmove(data + static_cast<std::size_t>(y) * newWidth, data + static_cast<std::size_t>(y) * width,
                             keepWidth * sizeof(std::uint32_t));
        } else {
            // Rows move towards the end: last row first, each followed by its new part.
            for (int y = keepHeight - 1; y >= 0; --y) {
                std::uint32_t* to = data + static_cast<std::size_t>(y) * newWidth;
                std::memmove(to, data + static_cast<std::size_t>(y) * width, keepWidth * sizeof(std::uint32_t));
                std::fill(to + keepWidth, to + newWidth, fill);
            }
        }
        FillRange(static_cast<std::size_t>(keepHeight) * newWidth, newArea, fill);
        untouched = false;
    }
    width = newWidth;
    height = newHeight;
    CountChange();
}

}  // namespace plat::gdi
