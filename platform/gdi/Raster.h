// Pixel work over canvases: fills, copies and single pixels, clipped and locked.
//
// Coordinates are the DC's (logical); each call adds the canvas origin, clips to the canvas
// clip and to the buffer's size under the buffer's lock, and works in 64 bits so that no
// extreme argument can overflow.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/gdi/Canvas.h"

#include <cstdint>

namespace plat::gdi {

// A RECT in 64 bits, right and bottom exclusive; platform/core/RectMath.h works on both.
struct Box {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
};

// The pixel a colour becomes on the canvas: itself, or on a monochrome canvas the nearer of
// black and white.
std::uint32_t DevicePixel(const Canvas& canvas, COLORREF color);

void FillBox(const Canvas& canvas, const Box& area, COLORREF color);

// Copies cx x cy pixels from (x1, y1) of `source` to (x, y) of `target`. Only pixels inside
// both canvases move; the rest of the target is left as it was. Overlapping areas of one
// buffer copy as if through a temporary. Between formats, as the platform converts: colour to
// monochrome makes the source's background colour white and every other colour black;
// monochrome to colour makes white the target's background colour and black its text colour.
void CopyBox(const Canvas& target, int x, int y, int cx, int cy, const Canvas& source, int x1, int y1);

// CLR_INVALID outside the canvas.
COLORREF ReadPixel(const Canvas& canvas, int x, int y);
// The colour actually set, CLR_INVALID outside the canvas.
COLORREF WritePixel(const Canvas& canvas, int x, int y, COLORREF color);

}  // namespace plat::gdi
