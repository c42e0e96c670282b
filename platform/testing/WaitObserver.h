// Takes the real clock out of timed waits on events, so tests of timed behaviour never
// sleep and never depend on the machine's load.
//
// While a WaitObserver is alive, every WaitForSingleObject on an EVENT handle with a
// nonzero timeout (INFINITE included) is recorded and then held: it does not time out on
// its own. It returns WAIT_OBJECT_0 when the event is signalled, as usual (at once when
// it already is), or WAIT_TIMEOUT when the test expires it. Polls (timeout 0) and waits on
// THREAD handles pass through untouched, so a test can still join a thread with a timed
// WaitForSingleObject. At most one observer exists at a time; a second constructor throws
// std::logic_error. The destructor expires every held wait and later waits run on the real
// clock again, so no thread stays stuck when a test ends early.
//
// Typical use, for a thread that waits between frames on a stop event:
//
//     plat::testing::WaitObserver waits;
//     StartTheThread();
//     auto first = waits.WaitForWaiter();         // blocks until the thread waits
//     ASSERT_TRUE(first);
//     EXPECT_EQ(first->timeoutMs, 100u);          // the timeout it asked for
//     waits.ExpireWait();                         // "100 ms later": returns WAIT_TIMEOUT
//     ASSERT_TRUE(waits.WaitForWaitCount(2));     // the thread reached its next wait
//
//     waits.AutoExpireNext(37);                   // the next 37 waits time out at once
//     waits.ExpireWait();                         // (first let the held one go on)
//     ASSERT_TRUE(waits.WaitForWaitCount(40));    // 2 + 37 + the wait held after them
//
// The real-time limits of WaitForWaiter and WaitForWaitCount are only a safety net, so a
// broken test fails instead of hanging; they measure nothing.
#pragma once

#include "platform/win32/WinTypes.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace plat::testing {

// One intercepted wait.
struct RecordedWait {
    std::size_t index = 0;  // order among all intercepted waits, from 0
    DWORD threadId = 0;     // GetCurrentThreadId of the waiting thread
    HANDLE handle = nullptr;
    DWORD timeoutMs = 0;  // as passed to WaitForSingleObject
    // WAIT_OBJECT_0 or WAIT_TIMEOUT once decided; empty while the wait is held.
    std::optional<DWORD> result;
};

class WaitObserver {
public:
    static constexpr std::chrono::milliseconds kSafetyTimeout{10000};

    WaitObserver();
    ~WaitObserver();
    WaitObserver(const WaitObserver&) = delete;
    WaitObserver& operator=(const WaitObserver&) = delete;

    // Every wait recorded so far, in the order the waits began.
    std::vector<RecordedWait> Waits() const;
    std::size_t WaitCount() const;

    // Waits that are blocked right now, neither signalled nor expired.
    std::size_t HeldCount() const;

    // Blocks until some wait is held and returns the oldest held one; empty when none is
    // held within the real-time limit.
    std::optional<RecordedWait> WaitForWaiter(std::chrono::milliseconds realTimeout = kSafetyTimeout) const;
    // The same, for waits on this handle only.
    std::optional<RecordedWait> WaitForWaiterOn(HANDLE handle,
                                                std::chrono::milliseconds realTimeout = kSafetyTimeout) const;

    // Blocks until at least `count` waits have been recorded in all; false when that does
    // not happen within the real-time limit.
    bool WaitForWaitCount(std::size_t count, std::chrono::milliseconds realTimeout = kSafetyTimeout) const;

    // Makes the oldest held wait return WAIT_TIMEOUT; false when none is held.
    bool ExpireWait();
    // Makes the held wait with this index return WAIT_TIMEOUT; false when it is not held.
    bool ExpireWait(std::size_t index);
    // Makes every held wait return WAIT_TIMEOUT; how many there were.
    std::size_t ExpireAll();

    // On: every wait, held ones included, returns WAIT_TIMEOUT as soon as it is recorded,
    // unless its event is signalled. Off (the default): waits are held.
    void SetAutoExpire(bool on);
    // The next `count` waits return WAIT_TIMEOUT at once; the ones after are held again.
    // Replaces any count left from an earlier call.
    void AutoExpireNext(std::size_t count);

private:
    class State;
    std::shared_ptr<State> state;
};

}  // namespace plat::testing
