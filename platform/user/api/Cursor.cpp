// SetCursor, GetCursor, GetCursorPos and SetCursorPos.
#include "platform/user/model/CursorState.h"

#include "platform/user/model/Screen.h"
#include "platform/user/model/UserLock.h"

#include <algorithm>


using namespace plat::user;

// The old shape is read and the new one stored under one lock, so two threads setting shapes each
// get back the one they replaced.
HCURSOR WINAPI SetCursor(HCURSOR hCursor)
{
    UserLock lock(UserMutex());
    HCURSOR previous = CursorLocked().shape;
    SetCursorShapeLocked(hCursor);
    return previous;
}

HCURSOR WINAPI GetCursor()
{
    UserLock lock(UserMutex());
    return CursorLocked().shape;
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint) return FALSE;
    UserLock lock(UserMutex());
    *lpPoint = CursorPositionLocked();
    return TRUE;
}

BOOL WINAPI SetCursorPos(int X, int Y)
{
    UserLock lock(UserMutex());
    SIZE screen = plat::user::Screen().ScreenSize();
    CursorPositionLocked();
    // The point is kept on the screen: at 800 by 600, X 900 becomes 799 and Y -5 becomes 0.
    CursorLocked().position = POINT{std::clamp(X, 0, static_cast<int>(screen.cx) - 1),
                             std::clamp(Y, 0, static_cast<int>(screen.cy) - 1)};
    return TRUE;
}
