// Drawing shared by the standard controls: the 3-D edges, frames and the focus rectangle in
// the system colours, and the text of a control in its font.
#pragma once

#include "platform/win32/WinGdi.h"
#include "platform/win32/WinUser.h"

#include <string>

namespace plat::user {

// A rectangle's outline, one pixel wide, in a system colour.
void FrameInColor(HDC dc, const RECT& r, int colorIndex);

// The two-colour edge of a raised (or, with `sunken`, pressed-in) surface: light above and
// to the left, dark below and to the right.
void Edge(HDC dc, const RECT& r, int lightIndex, int darkIndex);

// The dotted rectangle that marks the control with the keyboard focus.
void FocusRectangle(HDC dc, const RECT& r);

// Draws `text` with the font the control was given (WM_SETFONT), in `color` (CLR_INVALID:
// the DC's text colour), with a transparent background; returns the height drawn (as
// DrawTextA does).
int ControlText(HWND control, HDC dc, const char* text, RECT r, UINT format, COLORREF color);

// The control's window text.
std::string WindowText(HWND control);

}  // namespace plat::user
