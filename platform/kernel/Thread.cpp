#include "platform/kernel/Thread.h"

#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"

#include <atomic>
#include <cerrno>
#include <new>
#include <system_error>

namespace plat::kernel {

namespace {

// Multiples of four from well above zero, as the platform's identifiers look.
std::atomic<DWORD> nextThreadId{0x1000};
thread_local DWORD currentThreadId = 0;

}  // namespace

DWORD NewThreadId() { return nextThreadId.fetch_add(4, std::memory_order_relaxed); }

DWORD CurrentThreadId()
{
    if (currentThreadId == 0) currentThreadId = NewThreadId();
    return currentThreadId;
}

Thread::Thread(Routine r, void* arg, DWORD threadId, bool suspended)
    : Object(kKind), routine(r), argument(arg), id(threadId), suspendCount(suspended ? 1 : 0)
{
}

Thread::~Thread()
{
    if (!worker.joinable()) return;
    // The last reference can be the thread's own, dropped as the last thing it does.
    if (worker.get_id() == std::this_thread::get_id())
        worker.detach();
    else
        worker.join();
}

void Thread::Launch()
{
    worker = std::thread([this] { Run(); });
}

void Thread::Run()
{
    currentThreadId = id;
    bool cancelledBeforeStart;
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return suspendCount == 0 || cancelled; });
        cancelledBeforeStart = cancelled;
    }
    DWORD code = cancelledBeforeStart ? 0 : routine(argument);

    // Declared before the lock so that it goes after the unlock: it may be the last
    // reference, and nothing of the object is touched once it is gone.
    std::shared_ptr<Thread> keepAlive;
    std::lock_guard lock(mutex);
    ended = true;
    exitCode = code;
    keepAlive = std::move(orphanReference);
    changed.notify_all();
}

DWORD Thread::Resume()
{
    std::lock_guard lock(mutex);
    DWORD previous = suspendCount;
    if (suspendCount > 0 && --suspendCount == 0) changed.notify_all();
    return previous;
}

DWORD Thread::ExitCode() const
{
    std::lock_guard lock(mutex);
    return exitCode;
}

bool Thread::WaitForEnd(std::optional<Clock::time_point> deadline) const
{
    std::unique_lock lock(mutex);
    auto hasEnded = [&] { return ended; };
    if (!deadline) {
        changed.wait(lock, hasEnded);
        return true;
    }
    return changed.wait_until(lock, *deadline, hasEnded);
}

void Thread::HandleClosed(std::shared_ptr<Thread> self)
{
    Thread& thread = *self;
    std::lock_guard lock(thread.mutex);
    if (thread.ended) return;
    if (thread.suspendCount > 0) {
        // Nobody can resume it any more: let it end without running the routine. The
        // join in the destructor is then short.
        thread.cancelled = true;
        thread.changed.notify_all();
        return;
    }
    thread.orphanReference = std::move(self);
}

}  // namespace plat::kernel

using plat::kernel::Thread;

// The stack size is left to the system and the security attributes are ignored.
uintptr_t _beginthreadex(void*, unsigned, _beginthreadex_proc_type start_address, void* arglist, unsigned initflag,
                         unsigned* thrdaddr)
{
    if (plat::ShouldFail("_beginthreadex")) {
        errno = EAGAIN;
        return 0;
    }
    if (!start_address) {
        errno = EINVAL;
        return 0;
    }
    std::shared_ptr<Thread> thread;
    try {
        thread = std::make_shared<Thread>(start_address, arglist, plat::kernel::NewThreadId(),
                                          (initflag & CREATE_SUSPENDED) != 0);
        thread->Launch();
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return 0;
    } catch (const std::system_error&) {
        errno = EAGAIN;
        return 0;
    }
    if (thrdaddr) *thrdaddr = thread->Id();
    return reinterpret_cast<uintptr_t>(plat::HandleTable::Get().Add(std::move(thread)));
}

DWORD WINAPI ResumeThread(HANDLE hThread)
{
    auto thread = plat::ShouldFail("ResumeThread") ? nullptr : plat::HandleTable::Get().Find<Thread>(hThread);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    return thread->Resume();
}

BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode)
{
    auto thread = plat::ShouldFail("GetExitCodeThread") ? nullptr : plat::HandleTable::Get().Find<Thread>(hThread);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!lpExitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpExitCode = thread->ExitCode();
    return TRUE;
}

DWORD WINAPI GetCurrentThreadId() { return plat::kernel::CurrentThreadId(); }
