// The screen as the program last showed it, for scripts/demo's screenshot.
//
// When ANIMORA_X11_LAST_SCREEN names a file, the screen is written there (binary PPM) each
// time one of the program's windows is about to leave it (destroyed or hidden), so the file
// holds what the screen showed the moment the program's last window went, however the
// program ended. A screenshot taken from outside after the end would show the windows gone,
// and one taken before could be stale.
#pragma once

#include <X11/Xlib.h>

namespace plat::display {

class X11LastScreen {
public:
    // Whether the environment asks for it.
    static bool Wanted();
    // Reads the root window back and writes it. Any thread; what is to show must have reached
    // the server.
    static void Write(::Display* display, ::Window root, int width, int height);
};

}  // namespace plat::display
