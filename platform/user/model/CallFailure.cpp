#include "platform/user/model/CallFailure.h"

#include "platform/core/HandleTable.h"
#include "platform/core/Trace.h"
#include "platform/win32/WinKernel.h"
#include "platform/user/model/ThreadQueues.h"
#include "platform/user/model/WindowTree.h"

#include <string>

namespace plat::user {

namespace {

// With the lock still held, so that what the handle names is what the call saw.
void TraceRefusedWindow(HWND handle, const plat::CallSite& call, const char* why)
{
    if (!trace::On(trace::Channel::User)) return;
    const std::string_view name = trace::CallName(call.function_name());
    std::string kind = "stale";
    if (!handle)
        kind = "null";
    else if (auto found = HandleTable::Get().FindAny(handle))
        kind = std::string("a ") + ObjectKindName(found->Kind()) + ", not a window";
    trace::Line(trace::Channel::User, "%.*s refused: window %p %s", static_cast<int>(name.size()), name.data(),
                static_cast<void*>(handle), why ? why : ("is " + kind).c_str());
}

}  // namespace

void UnlockAndFail(UserLock& lock, DWORD error)
{
    lock.unlock();
    SetLastError(error);
}

std::shared_ptr<Window> FindWindowOrUnlockAndFail(UserLock& lock, HWND handle, plat::CallSite call)
{
    auto window = FindWindowLocked(handle);
    if (!window) {
        TraceRefusedWindow(handle, call, nullptr);
        UnlockAndFail(lock, ERROR_INVALID_WINDOW_HANDLE);
    }
    return window;
}

Window* RefuseWindow(UserLock& lock, HWND handle, plat::CallSite call)
{
    TraceRefusedWindow(handle, call, nullptr);
    UnlockAndFail(lock, ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

std::shared_ptr<Window> FindOwnWindowOrUnlockAndFail(UserLock& lock, HWND handle, plat::CallSite call)
{
    auto window = FindWindowOrUnlockAndFail(lock, handle, call);
    if (window && window->threadId != CurrentThreadId()) {
        TraceRefusedWindow(handle, call, "belongs to another thread");
        UnlockAndFail(lock, ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return window;
}

}  // namespace plat::user
