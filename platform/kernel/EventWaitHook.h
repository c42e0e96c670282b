// The seam through which a test takes over timed waits on events.
//
// While a hook is installed, WaitForSingleObject hands it every wait on an event with a
// nonzero timeout instead of timing the wait itself. Only the wait observer of the test
// support installs one; waits on threads and zero-timeout polls never come here.
#pragma once

#include "platform/kernel/Event.h"

#include "platform/win32/WinTypes.h"

#include <memory>
#include <optional>

namespace plat::kernel {

class EventWaitHook {
public:
    virtual ~EventWaitHook() = default;

    // The wait's result, or empty to let the wait run as usual on the real clock.
    virtual std::optional<DWORD> Wait(HANDLE handle, DWORD milliseconds, const std::shared_ptr<Event>& event) = 0;
};

// Installs the hook; false, changing nothing, when another is installed.
bool InstallEventWaitHook(std::shared_ptr<EventWaitHook> hook);

// Removes the hook if it is the installed one. Waits that already hold it keep it alive.
void RemoveEventWaitHook(const EventWaitHook* hook);

// The installed hook, or null.
std::shared_ptr<EventWaitHook> InstalledEventWaitHook();

}  // namespace plat::kernel
