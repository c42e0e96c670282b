// The mouse cursor: its position on the screen and its shape.
#pragma once

#include "platform/win32/WinTypes.h"

namespace plat::user {

struct CursorState {
    bool placed = false;
    POINT position{0, 0};
    HCURSOR shape = nullptr;
};

// The one cursor. Lock held.
CursorState& CursorLocked();

// Lock held. The cursor starts in the middle of the screen.
POINT CursorPositionLocked();

}  // namespace plat::user
