#include "platform/user/model/CursorState.h"

#include "platform/user/model/Screen.h"

namespace plat::user {

CursorState& CursorLocked()
{
    static auto* state = new CursorState;
    return *state;
}

POINT CursorPositionLocked()
{
    CursorState& state = CursorLocked();
    if (!state.placed) {
        SIZE screen = Screen().ScreenSize();
        state.position = POINT{screen.cx / 2, screen.cy / 2};
        state.placed = true;
    }
    return state.position;
}

}  // namespace plat::user
