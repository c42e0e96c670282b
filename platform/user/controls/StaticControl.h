// The system class "static".
#pragma once

#include "platform/win32/WinUser.h"

namespace plat::user {

// The class's own procedure; a subclassing procedure passes messages on to it.
LRESULT CALLBACK StaticWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace plat::user
