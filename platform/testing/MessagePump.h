// Runs what a thread's queue holds, without blocking.
#pragma once

#include "platform/win32/WinTypes.h"

namespace plat::testing {

// Dispatches every message waiting for the calling thread (for `window` and its children
// only, when given), WM_PAINT included, and returns how many it dispatched. A window that is
// still invalid after its WM_PAINT (its BeginPaint failed, say) is not asked again within the
// same pump, so the pump always ends; the next pump asks again. A WM_QUIT found is left in
// place for the thread's own loop.
int PumpMessages(HWND window = nullptr);

}  // namespace plat::testing
