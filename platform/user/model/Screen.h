// USER's display: opened on first use with what the backend needs from USER.
#pragma once

#include "platform/display/Display.h"

namespace plat::user {

// The display of the process. Any thread, lock held or not.
display::DisplayBackend& Screen();

}  // namespace plat::user
