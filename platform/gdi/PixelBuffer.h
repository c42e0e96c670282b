// A rectangle of 32-bit pixels: the storage of bitmaps, window contents and the screen.
//
// Pixels are 0x00RRGGBB in a uint32_t (B, G, R, unused in memory order, as 32-bit device
// independent bitmaps are), rows top-down, one row after the other with no padding.
// Readers and writers hold the buffer's lock while they touch the pixels: a copy that races
// a render may show a torn frame, but never reads memory that is being resized or freed.
//
// Large buffers live on huge pages (PixelStorage.h) and cost nothing until they are touched;
// a buffer that nobody has drawn on is resized without touching its pixels either. A buffer
// whose every pixel is one colour (a new one, one filled whole) writes that colour only when
// its pixels are first taken, so a bitmap that is made and then filled whole, as every
// surface is, is written once, not twice.
#pragma once

#include "platform/core/ShortLock.h"
#include "platform/gdi/PixelStorage.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>

namespace plat::gdi {

class PixelBuffer {
public:
    PixelBuffer(int width, int height, std::uint32_t fill = 0);

    int Width() const { return width; }
    int Height() const { return height; }

    // The lock that guards the pixels (and the size). Every drawing call takes it, most of
    // them for a few pixels: the cheap lock.
    ShortLock& Mutex() const { return mutex; }

    // With the lock held. Whoever may write takes the pixels through the non-const accessors,
    // and every such access counts as a change (Changes()); readers use the const ones.
    std::span<std::uint32_t> Pixels()
    {
        Touch();
        return {storage.Data(), Area()};
    }
    std::span<const std::uint32_t> Pixels() const
    {
        Settle();
        return {storage.Data(), Area()};
    }
    std::uint32_t* Row(int y)
    {
        Touch();
        return storage.Data() + static_cast<std::size_t>(y) * width;
    }
    const std::uint32_t* Row(int y) const
    {
        Settle();
        return storage.Data() + static_cast<std::size_t>(y) * width;
    }
    // With the lock held. Every pixel takes `fill`, as a drawing over all of them would.
    void FillAll(std::uint32_t fill);
    // Changes the size; the pixels kept are those of the overlap, the rest take `fill`.
    void Resize(int newWidth, int newHeight, std::uint32_t fill = 0);

    // A count that stays the same for as long as nobody takes the pixels for writing, so a
    // caller can tell whether anything may have been drawn since it looked. It is counted
    // under the lock but may be read without it: a writer counts before it draws, so a
    // reader that sees the old count has missed nothing that the writer drew.
    std::uint64_t Changes() const { return changes.load(std::memory_order_acquire); }
    // The pixels were mapped for huge pages.
    bool OnHugePages() const { return storage.Mapped(); }

private:
    std::size_t Area() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
    void Touch()
    {
        Settle();
        CountChange();
        untouched = false;
    }
    // Writes the colour that every pixel stands for, when it is still owed.
    void Settle() const
    {
        if (pendingFill) [[unlikely]]
            WriteFill();
    }
    void WriteFill() const;
    // Only ever counted with the lock held, so a plain store does: no read-modify-write.
    void CountChange() { changes.store(changes.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
    void FillRange(std::size_t from, std::size_t to, std::uint32_t fill);
    void ResizeInPlace(int newWidth, int newHeight, std::uint32_t fill);

    mutable ShortLock mutex;
    int width;
    int height;
    PixelStorage storage;
    std::atomic<std::uint64_t> changes{0};
    // No pixel was handed out for writing since every pixel was set to `untouchedFill`.
    bool untouched = true;
    std::uint32_t untouchedFill;
    // Every pixel is `untouchedFill` but the storage does not hold it yet. Only ever set
    // while `untouched`; written out under the lock by the first access, reads included.
    mutable bool pendingFill = false;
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
