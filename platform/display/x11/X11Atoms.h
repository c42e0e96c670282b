// The atoms the backend speaks in: ICCCM's and the window manager hints' (EWMH, Motif).
#pragma once

#include <X11/Xlib.h>

namespace plat::display {

struct X11Atoms {
    Atom wmProtocols = 0;
    Atom wmDeleteWindow = 0;
    Atom utf8String = 0;
    Atom netWmName = 0;
    Atom netWmIcon = 0;
    Atom netWmState = 0;
    Atom netWmStateModal = 0;
    Atom netWorkarea = 0;
    Atom motifWmHints = 0;
    Atom netWmPid = 0;
    Atom netWmWindowType = 0;
    Atom netWmWindowTypeDialog = 0;
    Atom netWmWindowTypeNormal = 0;
    Atom netWmMoveresize = 0;
    Atom netSupported = 0;
    Atom netSupportingWmCheck = 0;

    // All in one round trip.
    static X11Atoms Intern(::Display* display);
};

}  // namespace plat::display
