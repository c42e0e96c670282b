// What tests read of GDI objects without going through drawing calls.
#pragma once

#include "platform/win32/WinTypes.h"

#include <optional>
#include <vector>

namespace plat::testing {

// Pixels as COLORREF values, rows top-down.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;

    COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // True when there is at least one pixel and every one is `color`.
    bool AllEqual(COLORREF color) const;
    // Pixels that differ from `color`.
    int CountOther(COLORREF color) const;
};

// The pixels of a bitmap; nothing when the handle is no bitmap.
std::optional<PixelImage> ReadBitmap(HBITMAP bitmap);

// The pixels a DC draws on: a memory DC's selected bitmap whole, a window DC's clip
// rectangle within its buffer. Nothing when the handle is no DC or it has nothing to draw on.
std::optional<PixelImage> ReadDc(HDC dc);

// Bits per pixel of a bitmap (1 or 32), 0 when the handle is no bitmap.
int BitmapBitsPixel(HBITMAP bitmap);

}  // namespace plat::testing
