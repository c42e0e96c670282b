// The event object behind CreateEventA handles.
//
// Waiters queue in arrival order and a SetEvent hands its signal to them directly while
// holding the lock: a manual-reset event completes every queued waiter, an auto-reset one
// completes the first and stays non-signalled. Because completion is decided under the
// lock and recorded in the waiter, a wait that times out at the very moment of a SetEvent
// either took the signal or left it for the next waiter; it is never lost or doubled.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/core/Object.h"
#include "platform/core/ShortLock.h"
#include "platform/kernel/FutexCondition.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

namespace plat::kernel {

class Event : public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::Event;
    using Clock = std::chrono::steady_clock;

    // One wait on the event. Its fields belong to the event's lock; a waiter lives on the
    // waiting thread's stack from Join until Await has returned.
    class Waiter {
    public:
        Waiter() = default;
        Waiter(const Waiter&) = delete;
        Waiter& operator=(const Waiter&) = delete;

    private:
        friend class Event;
        bool done = false;
        bool signalled = false;
    };

    Event(bool manualReset, bool initialState);

    void Set();
    void Reset();

    // Blocks until the event is signalled (true; an auto-reset event's signal is taken) or
    // until the deadline passes (false). No deadline waits for ever.
    bool Wait(std::optional<Clock::time_point> deadline);

    // The same wait in steps, for a caller that must see the waiter queued before it
    // blocks. Join queues the waiter, or completes it at once when the event is signalled.
    void Join(Waiter& waiter);
    // Blocks until the waiter is complete or the deadline passes; true when it was signalled.
    bool Await(Waiter& waiter, std::optional<Clock::time_point> deadline);
    // Completes a waiter that is still queued as not signalled. False when it was already
    // complete, whichever way.
    bool Cancel(Waiter& waiter);
    // Empty while the waiter is queued, else whether it was signalled.
    std::optional<bool> Outcome(const Waiter& waiter) const;

private:
    void Complete(Waiter& waiter, bool signalled);
    void Dequeue(Waiter& waiter);

    const bool manualReset;
    // ResetEvent takes it on every stop of an animation, SetEvent on every stop of a playing
    // one: the cheap lock. An animation waits on it between every two frames: the futex
    // condition, which wakes nothing when the wait runs out.
    mutable ShortLock mutex;
    FutexCondition completed;
    bool signalled;
    std::vector<Waiter*> queue;
};

}  // namespace plat::kernel
