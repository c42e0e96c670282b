// Input as a display backend reports it: the mouse and the keyboard of the machine, and the
// window manager's request to close a window. USER turns these into window messages, so every
// backend (the headless one fed by tests, a native one fed by its server) gives the same
// messages for the same input.
#pragma once

#include "platform/win32/WinTypes.h"

namespace plat::display {

struct InputEvent {
    enum class Kind {
        MouseMove,    // the pointer is at `point`
        ButtonDown,   // `button` went down with the pointer at `point`
        ButtonUp,
        KeyDown,      // the key `virtualKey` (a VK_ code) went down
        KeyUp,
        Close,        // the window manager asks `window` (a top-level window) to close
    };
    enum class Button { Left, Right, Middle };

    Kind kind = Kind::MouseMove;
    POINT point{0, 0};  // screen coordinates
    Button button = Button::Left;
    UINT virtualKey = 0;
    HWND window = nullptr;
    DWORD time = 0;  // when USER took it in (GetTickCount); a backend leaves it 0
};

}  // namespace plat::display
