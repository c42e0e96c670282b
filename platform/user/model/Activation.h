// Where activation goes when the active window is hidden or destroyed.
#pragma once

#include "platform/win32/WinTypes.h"

namespace plat::user {

// No lock held. When `lost` is the calling thread's active window, activation passes to its
// owner if that is visible and enabled (a closing dialog hands it back to the window that
// opened it), else to nothing.
void PassActivationOn(HWND lost);

}  // namespace plat::user
