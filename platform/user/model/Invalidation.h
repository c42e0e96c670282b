// Update regions and how they wake a thread. Every function expects USER's lock held.
#pragma once

#include "platform/user/model/Window.h"

namespace plat::user {

// Adds to the window's update region (client coordinates; null = the whole client area)
// and wakes the owner thread, which then generates WM_PAINT. A hidden window collects
// nothing: it is painted whole when it is shown. True when the region grew.
bool InvalidateLocked(Window& window, const RECT* clientArea, bool erase);

// Takes the area (null = all) out of the update region.
void ValidateLocked(Window& window, const RECT* clientArea);

// The window and its visible descendants, all of it, with erasing: for windows that have
// just been shown or resized.
void InvalidateTreeLocked(Window& root);

// Drops the update regions of the window and its descendants: they are hidden now.
void ForgetUpdatesLocked(Window& root);

}  // namespace plat::user
