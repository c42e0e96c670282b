// Memory for 32-bit pixels, every pixel set to one colour when it is handed out.
//
// A window's or a screen-sized bitmap's pixels run to megabytes, and a fresh block of that
// size costs one page fault per 4 KiB on its first touch. Blocks of 2 MiB and more are
// therefore mapped straight from the kernel, 2 MiB aligned and advised for transparent huge
// pages where the kernel offers them: such a block reads as zero without ever being written,
// costs nothing until it is touched, and its first touch costs one fault per 2 MiB. Smaller
// blocks, and every block on a kernel without huge pages, come from the heap.
//
// A few freed mappings are kept for the next block of the same size (a picture window makes
// a new surface of its picture's size on every load): such a block is written over with the
// colour, which costs less than the faults of a fresh one.
//
// Heap blocks of up to 64 KB are kept likewise, a few of each size class (half a megabyte in
// all), for the next buffer of their class (a fresh control and its surface, both of the
// picture's size).
//
// The smallest blocks (a 1 x 1 surface, a stock bitmap) live inside the object itself, so a
// tiny bitmap costs no allocation of its own.
//
// Mapped blocks lie outside the heap, so malloc's own figures do not see them; MappedBytes()
// and CachedBytes() do, for whoever counts the process's memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat::gdi {

class PixelStorage {
public:
    PixelStorage() noexcept = default;
    // `count` pixels of colour `fill`. Throws std::bad_alloc when the memory cannot be had.
    explicit PixelStorage(std::size_t count, std::uint32_t fill = 0);
    // `count` pixels left as they come, for a caller that fills them later; Zeroed() tells
    // whether they read as zero already (a fresh mapping).
    struct Unfilled {
        explicit Unfilled() = default;
    };
    // Inline, as the destructor: a 1 x 1 surface's bitmap takes its pixel from inside itself
    // on every fresh window's load.
    PixelStorage(std::size_t pixels, Unfilled) : count(pixels)
    {
        if (pixels - 1 < kInlinePixels) {
            data = inlinePixels;
            return;
        }
        zeroed = Allocate(pixels);
    }
    ~PixelStorage()
    {
        if (mappedLength != 0 || (data && !Inline())) Release();
    }
    PixelStorage(PixelStorage&& other) noexcept;
    PixelStorage& operator=(PixelStorage&& other) noexcept;
    PixelStorage(const PixelStorage&) = delete;
    PixelStorage& operator=(const PixelStorage&) = delete;

    std::uint32_t* Data() const { return data; }
    std::size_t Count() const { return count; }
    // The block was mapped for huge pages rather than taken from the heap.
    bool Mapped() const { return mappedLength != 0; }
    bool Zeroed() const { return zeroed; }

    // Bytes of all mapped blocks in use now, and the most there were at one time since the last
    // ResetPeakMappedBytes(); bytes of the freed mappings kept for reuse.
    static std::size_t MappedBytes();
    static std::size_t PeakMappedBytes();
    static void ResetPeakMappedBytes();
    static std::size_t CachedBytes();
    // Gives every kept mapping back to the kernel.
    static void DropCache();

    // Whether blocks of `count` pixels are mapped on this machine.
    static bool MapsBlocksOf(std::size_t count);

private:
    static constexpr std::size_t kInlinePixels = 16;

    // Takes the memory; true when it is a fresh mapping, zero without being written.
    bool Allocate(std::size_t count);
    void Release() noexcept;
    bool Inline() const { return data == inlinePixels; }
    void TakeFrom(PixelStorage& other) noexcept;

    std::uint32_t inlinePixels[kInlinePixels];
    std::uint32_t* data = nullptr;
    std::size_t count = 0;
    std::size_t mappedLength = 0;
    bool zeroed = false;
};

}  // namespace plat::gdi
