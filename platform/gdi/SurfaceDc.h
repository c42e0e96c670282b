// How USER hands GDI a window to draw on.
//
// A window DC (GetDC, BeginPaint) draws into the pixel buffer that holds the window's
// contents, with the DC's coordinate origin at `origin` of that buffer and every drawing
// clipped to `clip` (buffer coordinates). The DC keeps the buffer alive while it exists.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/gdi/PixelBuffer.h"

#include <memory>

namespace plat::gdi {

HDC CreateSurfaceDc(std::shared_ptr<PixelBuffer> target, POINT origin, RECT clip);

// Frees a DC made by CreateSurfaceDc; false when the handle is no such DC.
bool DeleteSurfaceDc(HDC dc);

}  // namespace plat::gdi
