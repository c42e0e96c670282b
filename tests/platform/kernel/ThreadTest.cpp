#include "platform/win32/win32.h"
#include "tests/platform/LiveObjects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using livetest::Kind;
using livetest::LiveObjects;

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

TEST(Thread, RunsTheRoutineAndKeepsItsExitCode)
{
    const LiveObjects threads(Kind::Thread);
    Probe probe;
    unsigned id = 0;
    HANDLE thread = Start(probe, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(threads.Holds(1));

    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "an ended thread stays signalled";
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, 42u);
    EXPECT_EQ(probe.idSeen.load(), id) << "the identifier handed out is the thread's own";
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(ResumeThread(thread), 0u) << "nothing to resume";

    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_TRUE(threads.Holds(0)) << "ended and closed leaves nothing behind";
}

TEST(Thread, CreatedSuspendedRunsOnlyWhenResumed)
{
    const LiveObjects threads(Kind::Thread);
    Probe probe;
    HANDLE thread = Start(probe, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);

    // Were the routine running, it would be done long before this wait ran out.
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(probe.phaseSeen.load(), -1);

    probe.phase = 1;
    EXPECT_EQ(ResumeThread(thread), 1u) << "the previous suspend count";
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(probe.phaseSeen.load(), 1) << "the routine started after ResumeThread";
    CloseHandle(thread);
    EXPECT_TRUE(threads.Holds(0));
}

TEST(Thread, ClosingASuspendedThreadEndsItUnrun)
{
    const LiveObjects threads(Kind::Thread);
    Probe probe;
    HANDLE thread = Start(probe, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_TRUE(threads.Holds(0));
    EXPECT_EQ(probe.phaseSeen.load(), -1) << "the routine never ran";
}

TEST(Thread, ClosingTheHandleOfARunningThreadLetsItFinish)
{
    const LiveObjects threads(Kind::Thread);
    Probe probe;
    probe.gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = Start(probe, 0);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT) << "held at its gate";

    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_TRUE(threads.Holds(1)) << "a running thread outlives its handle";
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);

    SetEvent(probe.gate);
    EXPECT_TRUE(threads.ComesToHold(0)) << "the thread went when its routine returned";
    CloseHandle(probe.gate);
}

TEST(Thread, BadHandlesFailEveryCall)
{
    const LiveObjects threads(Kind::Thread);
    Probe probe;
    HANDLE thread = Start(probe, 0);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);

    SetLastError(NO_ERROR);
    EXPECT_EQ(ResumeThread(thread), static_cast<DWORD>(-1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    DWORD exitCode = 0;
    EXPECT_FALSE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_FAILED);
    EXPECT_FALSE(CloseHandle(thread));

    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(ResumeThread(event), static_cast<DWORD>(-1)) << "an event is not a thread";
    CloseHandle(event);
    EXPECT_EQ(_beginthreadex(nullptr, 0, nullptr, &probe, 0, nullptr), 0u) << "no routine to run";
    EXPECT_TRUE(threads.Holds(0));
}

// Records the last error a new thread starts with, then sets one of its own.
unsigned WINAPI LastErrorRoutine(void* argument)
{
    *static_cast<DWORD*>(argument) = GetLastError();
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

TEST(Thread, LastErrorBelongsToEachThread)
{
    DWORD atStart = 1;
    SetLastError(ERROR_ACCESS_DENIED);
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, LastErrorRoutine, &atStart, 0, nullptr));
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(atStart, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace
