// X keys as the platform's virtual keys.
#pragma once

#include "platform/win32/WinTypes.h"

#include <X11/X.h>

namespace plat::display {

// The VK_ code of an unshifted keysym (the key's first symbol, as XLookupKeysym gives it at
// index 0), or 0 for a key the program has no code for. Left and right modifiers both give
// the generic code (VK_SHIFT, VK_CONTROL, VK_MENU), which is what GetKeyState is asked.
UINT VirtualKeyOf(KeySym keysym);

}  // namespace plat::display
