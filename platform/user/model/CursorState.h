// The mouse cursor: its position on the screen and its shape.
#pragma once

#include "platform/win32/WinTypes.h"

namespace plat::user {

struct CursorState {
    bool placed = false;
    POINT position{0, 0};
    HCURSOR shape = nullptr;
    bool shown = false;  // the display was told of `shape`
};

// The one cursor. Lock held.
CursorState& CursorLocked();

// Lock held. The cursor starts in the middle of the screen.
POINT CursorPositionLocked();

// Lock held. Makes `shape` the cursor's and has the display show it (a handle that names no
// cursor hides the pointer, as null does).
void SetCursorShapeLocked(HCURSOR shape);

}  // namespace plat::user
