// The system class "static".
#pragma once

#include "platform/win32/WinUser.h"

namespace plat::user {

// The extra bytes of the class: the font and the icon.
inline constexpr int kStaticExtraBytes = static_cast<int>(2 * sizeof(LONG_PTR));

// The class's own procedure; a subclassing procedure passes messages on to it.
LRESULT CALLBACK StaticWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace plat::user
