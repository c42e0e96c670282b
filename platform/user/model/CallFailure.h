// How a call gives up once it holds USER's lock.
//
// "Fail" in these names means: set the thread's last error, after which the caller returns
// its failure value. The lock is released before the last error is set and stays released,
// since the call returns straight away and needs nothing of USER's state any more; the
// names say "Unlock" so that no caller touches USER's state after a failed lookup.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/Window.h"
#include "platform/user/model/WindowTree.h"

#include <memory>
#include "platform/core/CallSite.h"

namespace plat::user {

void UnlockAndFail(UserLock& lock, DWORD error);

// The live window behind the handle, the lock still held; when there is none, null with the
// lock released and ERROR_INVALID_WINDOW_HANDLE set. A refusal is said on the trace's user
// channel, naming the call.
std::shared_ptr<Window> FindWindowOrUnlockAndFail(UserLock& lock, HWND handle,
                                                  plat::CallSite call = plat::CallSite::Current());
// The refusal of a window handle: said on the trace, the lock released, the last error set;
// null.
Window* RefuseWindow(UserLock& lock, HWND handle, plat::CallSite call);
// FindWindowOrUnlockAndFail without a share of its ownership (WindowLocked): good while the
// lock is held. Inline: every message sent begins with it.
inline Window* WindowOrUnlockAndFail(UserLock& lock, HWND handle, plat::CallSite call = plat::CallSite::Current())
{
    if (Window* window = WindowLocked(handle)) [[likely]]
        return window;
    return RefuseWindow(lock, handle, call);
}

// The same for calls that act on the calling thread's windows only: a window of another
// thread fails with ERROR_ACCESS_DENIED.
std::shared_ptr<Window> FindOwnWindowOrUnlockAndFail(UserLock& lock, HWND handle,
                                                     plat::CallSite call = plat::CallSite::Current());

}  // namespace plat::user
