// The display backend of the process, chosen at first use.
//
// ANIMORA_DISPLAY names the backend: "headless" (the default and, for now, the only one).
// ANIMORA_SCREEN_SIZE ("1920x1080", the default) sets the headless screen's size. An
// unknown name falls back to headless with a note on stderr, so a test run never fails
// for want of a display.
#pragma once

#include "DisplayBackend.h"

namespace plat::display {

// The backend; made on first call, never destroyed (detached threads may still present).
DisplayBackend& Current();

}  // namespace plat::display
