/*
 * Holds one cursor state for the whole process, its shape and position, and serves the Win32
 * cursor calls from it under the USER lock.
 */
#include "Cursor.h"

#include "../display/Display.h"
#include "UserLock.h"

#include <algorithm>

namespace plat::user {

namespace {

struct CursorState {
    bool placed = false;
    POINT position{0, 0};
    HCURSOR shape = nullptr;
};

CursorState& State()
{
    static auto* state = new CursorState;
    return *state;
}

}  // namespace

// The first call centres the cursor, for example at 400, 300 on an 800 by 600 screen; later calls
// return what is stored.
POINT CursorPositionLocked()
{
    CursorState& state = State();
    if (!state.placed) {
        // The cursor starts in the middle of the screen.
        SIZE screen = display::Current().ScreenSize();
        state.position = POINT{screen.cx / 2, screen.cy / 2};
        state.placed = true;
    }
    return state.position;
}

}  // namespace plat::user

using namespace plat::user;

HCURSOR WINAPI SetCursor(HCURSOR hCursor)
{
    UserLock lock(UserMutex());
    HCURSOR previous = State().shape;
    State().shape = hCursor;
    return previous;
}

HCURSOR WINAPI GetCursor()
{
    UserLock lock(UserMutex());
    return State().shape;
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint) return FALSE;
    UserLock lock(UserMutex());
    *lpPoint = CursorPositionLocked();
    return TRUE;
}

BOOL WINAPI SetCursorPos(int X, int Y)
{
    UserLock lock(UserMutex());
    SIZE screen = plat::display::Current().ScreenSize();
    // Called for its effect: it marks the cursor as placed. Without it, the first later read would
    // centre the cursor and lose the position set below.
    CursorPositionLocked();
    State().position = POINT{std::clamp(X, 0, static_cast<int>(screen.cx) - 1),
                             std::clamp(Y, 0, static_cast<int>(screen.cy) - 1)};
    return TRUE;
}
