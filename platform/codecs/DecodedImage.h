// What the decoders of the picture service produce.
//
// A GIF image stays as colour indices with its palette (one byte a pixel), so an animation
// of many frames does not cost four times its pixels; the renderer converts through the
// palette. Every other format decodes to 32-bit pixels with straight alpha.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat::codecs {

// The limit shared by every decoder and by bitmap creation: larger pictures are refused before
// anything of their size is allocated. Only the pixel count bounds memory, so a long strip
// (65535 x 1) is as welcome as a square of the same area.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 26;

inline bool PictureSizeAllowed(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxPicturePixels && height <= kMaxPicturePixels &&
           width * height <= kMaxPicturePixels;
}

// An allocator whose resize leaves new elements as the memory had them: a decoder that writes
// every pixel itself need not pay for a pass of zeroes first, which on a large frame is a
// third of its load (the first touch of the pages comes with the decoder's own writes instead).
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() noexcept = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using IndexBuffer = std::vector<std::uint8_t, UninitializedAllocator<std::uint8_t>>;

inline bool operator==(const IndexBuffer& a, const std::vector<std::uint8_t>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

struct IndexedImage {
    int width = 0;
    int height = 0;
    // width * height indices, rows top-down (interlaced images already put in row order);
    // the pixels the data left undecoded hold 0.
    IndexBuffer indices;
    // 0x00RRGGBB, one entry for every index the image data can hold (the colour table's
    // entries, or 2^code size when that is more, at most 256); entries past the colour table
    // are black. Sized to the image, not to 256, since small animations have many frames.
    std::vector<std::uint32_t> palette;
    // Index whose pixels are left untouched when rendered; -1 when none.
    int transparentIndex = -1;
    // Empty when every pixel was decoded. When the data stopped early: for each row, how many
    // of its pixels (from the left) were decoded; the rest of the row is transparent.
    // Two bytes a row, as a GIF row is at most 65,535 pixels: a cut image one pixel wide then
    // holds no more than 3 bytes a pixel, within the 4 a picture is charged.
    std::vector<std::uint16_t> rowDecoded;

    // The colour of an index, black past the palette.
    std::uint32_t PaletteEntry(std::size_t index) const { return index < palette.size() ? palette[index] : 0; }

    bool PixelDecoded(int x, int y) const
    {
        return rowDecoded.empty() || static_cast<std::uint32_t>(x) < rowDecoded[static_cast<std::size_t>(y)];
    }
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    // width * height pixels 0xAARRGGBB (straight, not premultiplied, alpha), rows top-down.
    std::vector<std::uint32_t> pixels;
    // False when every pixel is opaque, so the renderer may copy instead of blend.
    bool hasAlpha = false;
};

}  // namespace plat::codecs
