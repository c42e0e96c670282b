// What the dialog manager keeps for each dialog beside the window itself (the dialog
// procedure and the message result live in the window's extra bytes, DWLP_*, as on the
// platform). Guarded by USER's lock, like the window that holds it.
#pragma once

#include "platform/win32/WinTypes.h"

namespace plat::user {

struct DialogState {
    HFONT font = nullptr;  // the template's font (DS_SETFONT), or null for the system font
    bool ownsFont = false;
    SIZE baseUnits{8, 16};  // the font's dialog base units: average width and height
    WORD defaultId = 0;     // the default push button's id; 0 = none set
    HWND savedFocus = nullptr;
    bool ended = false;  // EndDialog was called
    INT_PTR result = 0;
};

}  // namespace plat::user
