/*
 * Exercises the Win32 thread calls from creation to close, with one routine and one counter shared
 * by most of the tests. A test notes the live thread count, starts ProbeRoutine on a Probe held on
 * its own stack, and then waits on, resumes or closes the handle. The routine leaves what it saw
 * in the atomics of the Probe, and the test compares them afterwards. Since the routine works
 * through a pointer to that Probe, a test must see the thread end before it returns. The last test
 * uses a routine of its own to show that the last-error value is kept per thread.
 */
#include "platform/core/FaultInjection.h"
#include "platform/core/Object.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The count covers the whole process, so tests compare it with a baseline taken at their start,
// not with zero.
int LiveThreads() { return plat::LiveObjectCount(plat::ObjectKind::Thread); }

// What a routine saw, for the test to check after the thread has ended.
struct Probe {
    std::atomic<int> phase{0};
    // -1 means the routine has not run; phase itself only takes the values 0 and 1 here.
    std::atomic<int> phaseSeen{-1};
    std::atomic<DWORD> idSeen{0};
    HANDLE gate = nullptr;  // when set, the routine waits for it first
};

unsigned WINAPI ProbeRoutine(void* argument)
{
    auto* probe = static_cast<Probe*>(argument);
    probe->idSeen = GetCurrentThreadId();
    // Recorded before the gate, so phaseSeen tells what phase was when the routine began, not when
    // it was let go.
    probe->phaseSeen = probe->phase.load();
    if (probe->gate) WaitForSingleObject(probe->gate, INFINITE);
    return 42;
}

// _beginthreadex reports failure as 0, which the cast turns into a null handle. The probe is
// passed by address and must outlive the thread.
HANDLE Start(Probe& probe, unsigned flags, unsigned* id = nullptr)
{
    return reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ProbeRoutine, &probe, flags, id));
}

// The end of a thread whose handle was closed while it ran is seen by nobody, so the test
// can only watch the count; the limit is a safety net, not a measurement.
bool LiveThreadsReach(int count)
{
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (LiveThreads() != count) {
        // The count is tested before the clock, so a count that is already right succeeds without
        // looking at the limit.
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(Thread, RunsTheRoutineAndKeepsItsExitCode)
{
    int baseline = LiveThreads();
    Probe probe;
    unsigned id = 0;
    HANDLE thread = Start(probe, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(LiveThreads(), baseline + 1);

    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "an ended thread stays signalled";
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, 42u);
    EXPECT_EQ(probe.idSeen.load(), id) << "the identifier handed out is the thread's own";
    EXPECT_NE(id, GetCurrentThreadId());
    // ResumeThread returns the suspend count from before the call; this thread was never
    // suspended, so 0 is a success and not the -1 of a failure.
    EXPECT_EQ(ResumeThread(thread), 0u) << "nothing to resume";

    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_EQ(LiveThreads(), baseline) << "ended and closed leaves nothing behind";
}

TEST(Thread, CreatedSuspendedRunsOnlyWhenResumed)
{
    int baseline = LiveThreads();
    Probe probe;
    HANDLE thread = Start(probe, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);

    // Were the routine running, it would be done long before this wait ran out.
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, static_cast<DWORD>(STILL_ACTIVE));
    // Still -1, so the routine has not got as far as reading phase.
    EXPECT_EQ(probe.phaseSeen.load(), -1);

    // Set while the thread is still suspended: a routine that had started at creation would have
    // seen 0, so reading 1 later proves the order.
    probe.phase = 1;
    EXPECT_EQ(ResumeThread(thread), 1u) << "the previous suspend count";
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(probe.phaseSeen.load(), 1) << "the routine started after ResumeThread";
    CloseHandle(thread);
    EXPECT_EQ(LiveThreads(), baseline);
}

TEST(Thread, ClosingASuspendedThreadEndsItUnrun)
{
    int baseline = LiveThreads();
    Probe probe;
    HANDLE thread = Start(probe, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_EQ(LiveThreads(), baseline);
    EXPECT_EQ(probe.phaseSeen.load(), -1) << "the routine never ran";
}

TEST(Thread, ClosingTheHandleOfARunningThreadLetsItFinish)
{
    int baseline = LiveThreads();
    Probe probe;
    // Manual reset and unsignalled: the routine blocks here until SetEvent, which keeps the thread
    // running for as long as the test needs it.
    probe.gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = Start(probe, 0);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT) << "held at its gate";

    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_EQ(LiveThreads(), baseline + 1) << "a running thread outlives its handle";
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);

    SetEvent(probe.gate);
    // With the handle gone there is nothing to wait on. The count must fall before the gate is
    // closed and the probe leaves the stack, as the routine uses both.
    EXPECT_TRUE(LiveThreadsReach(baseline)) << "the thread went when its routine returned";
    CloseHandle(probe.gate);
}

TEST(Thread, BadHandlesAndFailedStarts)
{
    int baseline = LiveThreads();
    Probe probe;
    HANDLE thread = Start(probe, 0);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);

    // Cleared first so that the error read below can only come from ResumeThread.
    SetLastError(NO_ERROR);
    EXPECT_EQ(ResumeThread(thread), static_cast<DWORD>(-1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    DWORD exitCode = 0;
    EXPECT_FALSE(GetExitCodeThread(thread, &exitCode));
    // An infinite wait on a closed handle has to fail at once; if it blocked, the test would hang.
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_FAILED);
    EXPECT_FALSE(CloseHandle(thread));

    // A live handle of another kind, to show that ResumeThread checks the type of the object as
    // well as whether the handle is open.
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(ResumeThread(event), static_cast<DWORD>(-1)) << "an event is not a thread";
    CloseHandle(event);

    plat::ArmFault("_beginthreadex");
    EXPECT_EQ(_beginthreadex(nullptr, 0, ProbeRoutine, &probe, 0, nullptr), 0u);
    EXPECT_EQ(_beginthreadex(nullptr, 0, nullptr, &probe, 0, nullptr), 0u);
    EXPECT_EQ(LiveThreads(), baseline);
}

TEST(Thread, LastErrorBelongsToEachThread)
{
    struct Seen {
        // Starts at a value other than ERROR_SUCCESS, so the 0 expected later must have been
        // written by the thread.
        DWORD atStart = 1;
    } seen;
    SetLastError(ERROR_ACCESS_DENIED);
    auto routine = [](void* argument) -> unsigned {
        static_cast<Seen*>(argument)->atStart = GetLastError();
        // Left behind as the thread ends; if the value were shared, the last check would read this
        // and not ERROR_ACCESS_DENIED.
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    };
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, routine, &seen, 0, nullptr));
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(seen.atStart, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace
