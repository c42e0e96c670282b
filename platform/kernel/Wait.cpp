// Waits on, and closing of, the kernel objects that have handles: events and threads.
#include "platform/kernel/Event.h"
#include "platform/kernel/EventWaitHook.h"
#include "platform/kernel/Thread.h"

#include "platform/win32/WinKernel.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"

#include <chrono>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

// INFINITE becomes an empty deadline, which Thread::WaitForEnd takes as waiting without end. Other
// values become a fixed point in time, so an early wake-up doesn't stretch the wait; 0 gives the
// present moment, which makes the call a poll.
std::optional<Clock::time_point> DeadlineAfter(DWORD milliseconds)
{
    if (milliseconds == INFINITE) return std::nullopt;
    return Clock::now() + std::chrono::milliseconds(milliseconds);
}

}  // namespace

DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    if (plat::ShouldFail("WaitForSingleObject")) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    auto& table = plat::HandleTable::Get();

    // The references taken here keep the object alive through the wait, even when another
    // thread closes the handle meanwhile.
    if (auto event = table.Probe<plat::kernel::Event>(hHandle)) {
        if (dwMilliseconds != 0) {
            if (auto hook = plat::kernel::InstalledEventWaitHook()) {
                if (auto result = hook->Wait(hHandle, dwMilliseconds, event)) return *result;
            }
        }
        return event->Wait(DeadlineAfter(dwMilliseconds)) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }
    if (auto thread = table.Find<plat::kernel::Thread>(hHandle))
        return thread->WaitForEnd(DeadlineAfter(dwMilliseconds)) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;

    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

BOOL WINAPI CloseHandle(HANDLE hObject)
{
    if (plat::ShouldFail("CloseHandle")) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto& table = plat::HandleTable::Get();
    if (table.Remove<plat::kernel::Event>(hObject)) return TRUE;
    // Removing a thread yields the table's reference, and HandleClosed decides its fate: dropped
    // if the thread has ended, used to cancel it if still suspended, otherwise handed to the
    // running thread.
    if (auto thread = table.Remove<plat::kernel::Thread>(hObject)) {
        plat::kernel::Thread::HandleClosed(std::move(thread));
        return TRUE;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
