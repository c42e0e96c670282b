// GetKeyState: the keys and mouse buttons as the input read so far leaves them.
#include "platform/win32/WinUser.h"
#include "platform/user/model/InputRouter.h"

using namespace plat::user;

SHORT WINAPI GetKeyState(int nVirtKey)
{
    UserLock lock(UserMutex());
    // The high bit tells a key that is down.
    return KeyDownLocked(static_cast<UINT>(nVirtKey)) ? static_cast<SHORT>(0x8000) : 0;
}
