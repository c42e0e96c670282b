// What one drawing call works on, copied out of a DC: the pixel buffer the DC draws into (a
// memory DC's selected bitmap, a window DC's window pixels), where the DC's (0, 0) lies in
// it, the clip, and the colours a call may need.
//
// A call takes the canvas under the DC's lock and then draws under the pixel buffer's lock
// alone, so no call holds two DC locks and a DC changed meanwhile on another thread affects
// only the next call.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/gdi/PixelBuffer.h"

#include <memory>
#include <optional>

namespace plat::gdi {

struct Canvas {
    // Null when the DC has nothing to draw on (a memory DC that holds the stock bitmap).
    std::shared_ptr<PixelBuffer> buffer;
    // Where the DC's (0, 0) lies in the buffer.
    POINT origin{0, 0};
    // Buffer coordinates; drawing is further limited to the buffer's size at the time.
    RECT clip{0, 0, 0, 0};
    // The buffer stands for a 1-bit bitmap: every pixel drawn must be black or white.
    bool monochrome = false;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
};

// The canvas of a DC, for code outside GDI that draws on its own (the picture service's
// renderer) or reads what a DC draws on (tests). Nothing when the handle is no DC or the
// DC has nothing to draw on.
std::optional<Canvas> CanvasOf(HDC dc);

}  // namespace plat::gdi
