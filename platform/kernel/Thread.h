// The thread object behind _beginthreadex handles.
//
// The object lives while its handle is open and while its thread runs, whichever ends
// last, so the live count of threads tells whether a scenario left a thread behind.
// The handle table holds it while the handle is open. Closing the handle of a running
// thread hands the table's reference to the thread, which drops it when the routine has
// returned. Closing the handle of a thread that never started cancels it: the routine
// never runs and the thread is joined at once.
#pragma once

#include "platform/win32/WinKernel.h"
#include "platform/core/Object.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace plat::kernel {

class Thread : public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::Thread;
    using Clock = std::chrono::steady_clock;
    using Routine = unsigned (*)(void*);

    Thread(Routine routine, void* argument, DWORD id, bool suspended);
    ~Thread() override;

    // Starts the system thread; throws std::system_error when it cannot be created.
    void Launch();

    DWORD Id() const { return id; }

    // ResumeThread: the suspend count before the call.
    DWORD Resume();

    // STILL_ACTIVE until the routine has returned, then its result.
    DWORD ExitCode() const;

    // Blocks until the thread has ended (true) or the deadline passes (false).
    bool WaitForEnd(std::optional<Clock::time_point> deadline) const;

    // The handle has left the table and `self` is the table's reference.
    static void HandleClosed(std::shared_ptr<Thread> self);

private:
    void Run();

    const Routine routine;
    void* const argument;
    const DWORD id;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    DWORD suspendCount;
    bool cancelled = false;
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
    // The reference that keeps the object alive after its handle was closed mid-run.
    std::shared_ptr<Thread> orphanReference;

    std::thread worker;
};

// The identifier of the calling thread, handed out on first use for threads that the
// stand-in did not start.
DWORD CurrentThreadId();

// A fresh thread identifier, never zero and never reused.
DWORD NewThreadId();

}  // namespace plat::kernel
