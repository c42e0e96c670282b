#include "platform/user/model/CursorState.h"

#include "platform/user/model/IconObject.h"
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
    // The screen is asked for its size at the first query only; 1920 by 1080 gives 960, 540.
    if (!state.placed) {
        SIZE screen = Screen().ScreenSize();
        state.position = POINT{screen.cx / 2, screen.cy / 2};
        state.placed = true;
    }
    return state.position;
}

void SetCursorShapeLocked(HCURSOR shape)
{
    CursorState& state = CursorLocked();
    // Windows set the cursor on every move of the mouse; the display hears of changes only.
    if (state.shape == shape && state.shown) return;
    state.shape = shape;
    state.shown = true;
    auto image = IconImageOf(shape);
    display::ArgbImage picture;
    if (image)
        picture = display::ArgbImage{image->width, image->height, image->argb, image->hotSpot, image->themeNames};
    Screen().SetPointerShape(image ? shape : nullptr, picture);
}

}  // namespace plat::user
