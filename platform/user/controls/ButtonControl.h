// The system class "button": push buttons, default push buttons and group boxes.
//
// A push button is clicked by the left button going down and coming up over it (it keeps
// the mouse captured between the two, drawn pressed only while the pointer is over it), by Space
// while it has the focus, or by BM_CLICK; a click sends WM_COMMAND with BN_CLICKED to the
// parent. It draws a raised face in COLOR_BTNFACE with its text centred in its font; pressed,
// the face sinks and the text moves a pixel; with the focus it shows the dotted focus mark; a
// default push button has a black outline. A group box is a frame with its text at the top
// left; it is transparent to the mouse and takes no focus.
#pragma once

#include "platform/win32/WinUser.h"

namespace plat::user {

// The extra bytes of the class: the font, then the state (pushed, focus, tracking).
inline constexpr int kButtonExtraBytes = static_cast<int>(2 * sizeof(LONG_PTR));

LRESULT CALLBACK ButtonWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace plat::user
