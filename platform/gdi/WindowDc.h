// Window DCs: how USER hands GDI a window to draw on.
//
// A window DC (GetDC, BeginPaint) draws into the pixel buffer that holds the window's
// contents, with the DC's coordinate origin at `origin` of that buffer and every drawing
// clipped to `clip` (buffer coordinates). The DC keeps the buffer alive while it exists.
// Memory DCs are made by CreateCompatibleDC instead.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/gdi/PixelBuffer.h"

#include <memory>

namespace plat::gdi {

// Null when there are no pixels or no memory.
HDC CreateWindowDc(std::shared_ptr<PixelBuffer> pixels, POINT origin, RECT clip);

// Frees a DC made by CreateWindowDc; false when the handle is no window DC. With `drawn`, tells
// whether the window's pixels may have changed since the DC was made, through it or otherwise.
bool DeleteWindowDc(HDC dc, bool* drawn = nullptr);

}  // namespace plat::gdi
