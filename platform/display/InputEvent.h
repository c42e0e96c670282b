// Input as a display backend reports it: the mouse and the keyboard of the machine, and what
// the window system did or asks of a top-level window (closed, moved, taken away). USER turns these into window messages, so every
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
        Moved,        // the window system moved `window`: its top-left corner is at `point`
        Destroyed,    // another client took `window`'s native window away
        Foreground,   // the desktop's keyboard focus came to `window`, or (null) left the program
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
