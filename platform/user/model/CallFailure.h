// How a call gives up once it holds USER's lock.
//
// The lock is released before the last error is set and stays released, since the call
// returns straight away and needs nothing of USER's state any more.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/Window.h"

#include <memory>

namespace plat::user {

void UnlockAndFail(UserLock& lock, DWORD error);

// The live window behind the handle; null, with ERROR_INVALID_WINDOW_HANDLE, when there is
// none.
std::shared_ptr<Window> FindWindowOrFail(UserLock& lock, HWND handle);

// The same for calls that act on the calling thread's windows only: a window of another
// thread fails with ERROR_ACCESS_DENIED.
std::shared_ptr<Window> FindOwnWindowOrFail(UserLock& lock, HWND handle);

}  // namespace plat::user
