#include "platform/kernel/Event.h"

#include "platform/win32/WinKernel.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>

namespace plat::kernel {

Event::Event(bool manual, bool initialState) : Object(kKind), manualReset(manual), signalled(initialState) {}

// With no waiter queued an auto-reset event just stays signalled, so two calls in a row release
// one later wait, not two.
void Event::Set()
{
    std::lock_guard lock(mutex);
    // Only a queued waiter can be blocked in Await: with none, nobody needs waking.
    const bool waking = !queue.empty();
    if (manualReset) {
        for (Waiter* waiter : queue) waiter->done = waiter->signalled = true;
        queue.clear();
        signalled = true;
    } else if (!queue.empty()) {
        // The signal goes to the longest waiter and is used up by it.
        Waiter* first = queue.front();
        queue.erase(queue.begin());
        first->done = first->signalled = true;
    } else {
        signalled = true;
    }
    // One condition variable serves all waiters, so notify_one could wake a thread whose waiter is
    // not the completed one.
    if (waking) completed.notify_all();
}

// Waiters that Set has already completed keep their signal, even if their threads have not run
// yet.
void Event::Reset()
{
    std::lock_guard lock(mutex);
    signalled = false;
}

bool Event::Wait(std::optional<Clock::time_point> deadline)
{
    Waiter waiter;
    Join(waiter);
    return Await(waiter, deadline);
}

void Event::Join(Waiter& waiter)
{
    std::lock_guard lock(mutex);
    if (signalled) {
        if (!manualReset) signalled = false;
        waiter.done = waiter.signalled = true;
        return;
    }
    queue.push_back(&waiter);
}

bool Event::Await(Waiter& waiter, std::optional<Clock::time_point> deadline)
{
    std::unique_lock lock(mutex);
    auto isDone = [&] { return waiter.done; };
    if (deadline) {
        // A false result means the waiter was still pending when checked under the lock; it has to
        // leave the queue before its owner destroys it.
        if (!completed.wait_until(lock, *deadline, isDone)) Complete(waiter, false);
    } else {
        completed.wait(lock, isDone);
    }
    return waiter.signalled;
}

bool Event::Cancel(Waiter& waiter)
{
    std::lock_guard lock(mutex);
    if (waiter.done) return false;
    Complete(waiter, false);
    // The waiter's thread may be blocked in Await and has to see done.
    completed.notify_all();
    return true;
}

std::optional<bool> Event::Outcome(const Waiter& waiter) const
{
    std::lock_guard lock(mutex);
    if (!waiter.done) return std::nullopt;
    return waiter.signalled;
}

// The caller holds the mutex, as for Dequeue; neither locks it again.
void Event::Complete(Waiter& waiter, bool wasSignalled)
{
    Dequeue(waiter);
    waiter.done = true;
    waiter.signalled = wasSignalled;
}

void Event::Dequeue(Waiter& waiter)
{
    auto it = std::find(queue.begin(), queue.end(), &waiter);
    if (it != queue.end()) queue.erase(it);
}

}  // namespace plat::kernel

using plat::kernel::Event;

// Names are not looked up: every event is private to its creator, which is all the
// product asks for. The security attributes are ignored as well.
HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR)
{
    if (plat::ShouldFail("CreateEventA")) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::shared_ptr<Event> event;
    try {
        event = std::make_shared<Event>(bManualReset != FALSE, bInitialState != FALSE);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return plat::HandleTable::Get().Add(std::move(event));
}

namespace {

// An injected failure of `call` looks like a bad handle; a bad one other than null is traced.
BOOL RefuseEvent(std::string_view call, HANDLE hEvent, bool injected)
{
    if (hEvent && !injected) plat::HandleTable::Get().TraceRefused(hEvent, Event::kKind, call);
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

BOOL ChangeEvent(std::string_view call, HANDLE hEvent, void (Event::*change)())
{
    const bool injected = plat::ShouldFail(call);
    auto event = injected ? nullptr : plat::HandleTable::Get().Probe<Event>(hEvent);
    if (!event) return RefuseEvent(call, hEvent, injected);
    ((*event).*change)();
    return TRUE;
}

}  // namespace

BOOL WINAPI SetEvent(HANDLE hEvent) { return ChangeEvent("SetEvent", hEvent, &Event::Set); }

BOOL WINAPI ResetEvent(HANDLE hEvent)
{
    // Every stop of an animation resets, and a reset only clears a flag under the event's own
    // lock: done in the lookup, it costs no share of the event's ownership.
    const bool injected = plat::ShouldFail("ResetEvent");
    if (!injected && plat::HandleTable::Get().WithLocked<Event>(hEvent, [](Event& event) { event.Reset(); }))
        return TRUE;
    return RefuseEvent("ResetEvent", hEvent, injected);
}
