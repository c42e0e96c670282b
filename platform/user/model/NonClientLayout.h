// The non-client area of a top-level window: a flat frame and a caption bar.
//
// The layout is kept simple and fixed:
// - child windows have no non-client area at all: their client area is their rectangle;
// - a top-level window with WS_DLGFRAME or WS_THICKFRAME (WS_CAPTION includes WS_DLGFRAME),
//   or WS_EX_DLGMODALFRAME, has a frame of kFrameWidth pixels on every side; one with only
//   WS_BORDER has a 1-pixel border; a bare WS_POPUP has none;
// - with the whole of WS_CAPTION, a caption bar of kCaptionHeight pixels lies at the top,
//   inside the frame.
// DS_MODALFRAME is a dialog template style: the dialog manager turns it into
// WS_EX_DLGMODALFRAME when it creates the window, as on the platform.
// - with WS_SYSMENU as well, a close box sits at the caption's right end.
// The frame is drawn in COLOR_BTNFACE inside an outline (COLOR_WINDOWFRAME) and a raised
// edge; the caption in COLOR_ACTIVECAPTION or COLOR_INACTIVECAPTION as WM_NCACTIVATE last
// said, with the window's icon (the small one, else the big one, at 16 x 16) at its left and
// the window's text in the default GUI font; the close box is a raised push button face with
// a cross, sunken while it is pressed.
#pragma once

#include "platform/gdi/PixelBuffer.h"
#include "platform/user/model/Window.h"

#include <memory>

namespace plat::user {

inline constexpr int kCaptionHeight = 20;  // SM_CYCAPTION
inline constexpr int kFrameWidth = 3;      // SM_CXDLGFRAME, SM_CYDLGFRAME
inline constexpr int kBorderWidth = 1;     // SM_CXBORDER, SM_CYBORDER

NonClientInsets NonClientFor(DWORD style, DWORD exStyle, bool child);

// The close box in the window's own coordinates (0, 0 = its top-left corner); empty when the
// window has none.
RECT CloseBoxRect(const Window& window);

// What the default procedure answers to WM_NCHITTEST at this point (screen coordinates).
LRESULT HitTestNonClientLocked(const Window& window, POINT screenPoint);

// Fills the patch with the window's non-client look; the patch covers the window's own
// coordinates from `patchOrigin`. The client area is drawn over it afterwards.
void PaintNonClientLocked(const Window& window, const std::shared_ptr<gdi::PixelBuffer>& patch, POINT patchOrigin);

}  // namespace plat::user
