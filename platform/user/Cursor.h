// The mouse cursor: its position on the screen and its shape.
#pragma once

#include "../api/WinTypes.h"

namespace plat::user {

// Lock held.
POINT CursorPositionLocked();

}  // namespace plat::user
