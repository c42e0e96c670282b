// How many pixels a window keeps: its client area, but never more of it than can be seen.
//
// A window shows at most its part of the screen (a top-level window) or of its parent's
// client area (a child), so a control sized far past either costs no more memory than one
// that fits. The client area beyond the pixels is never shown; drawing there is clipped away,
// as drawing outside the visible part is on the platform.
//
// Every function expects USER's lock held.
#pragma once

#include "platform/user/model/Window.h"

namespace plat::user {

// The pixels the window needs with this parent (the window's own parent, or the one it is
// about to be linked to): the client size, cut to the parent's extent or to the screen.
SIZE PixelExtentLocked(const Window& window, const Window* parent);

// Sizes the pixels of the window's descendants to their extents, after the window's own size
// changed. A buffer that cannot grow keeps its old pixels.
void FitDescendantPixelsLocked(Window& window);

}  // namespace plat::user
