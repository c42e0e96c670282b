/*
 * Looks up windows for calls that hold USER's lock and turns a miss into a released lock and an
 * error code. A null result therefore also tells the caller that the lock is gone.
 */
#include "platform/user/model/CallFailure.h"

#include "platform/win32/WinKernel.h"
#include "platform/user/model/ThreadQueues.h"
#include "platform/user/model/WindowTree.h"

namespace plat::user {

void UnlockAndFail(UserLock& lock, DWORD error)
{
    lock.unlock();
    SetLastError(error);
}

std::shared_ptr<Window> FindWindowOrUnlockAndFail(UserLock& lock, HWND handle)
{
    auto window = FindWindowLocked(handle);
    if (!window) UnlockAndFail(lock, ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

Window* WindowOrUnlockAndFail(UserLock& lock, HWND handle)
{
    Window* window = WindowLocked(handle);
    if (!window) UnlockAndFail(lock, ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

std::shared_ptr<Window> FindOwnWindowOrUnlockAndFail(UserLock& lock, HWND handle)
{
    auto window = FindWindowOrUnlockAndFail(lock, handle);
    // The null test must come first: a failed lookup has already released the lock, which must not
    // be unlocked twice.
    if (window && window->threadId != CurrentThreadId()) {
        UnlockAndFail(lock, ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return window;
}

}  // namespace plat::user
