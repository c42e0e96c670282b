/*
 * Intercepts timed event waits through a kernel hook and lets a test decide when they time out.
 * The waiting thread records its wait, joins the event and blocks with no time limit; the test's
 * thread reads the records or cancels the waiter, which makes the wait return as timed out. One
 * mutex guards the records, the held list and the expiry settings, and a condition variable
 * announces new and finished waits. The observer itself only forwards to this shared state.
 */
#include "platform/testing/WaitObserver.h"

#include "platform/win32/WinKernel.h"
#include "platform/kernel/Event.h"
#include "platform/kernel/EventWaitHook.h"
#include "platform/kernel/Thread.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace plat::testing {

using kernel::Event;

// Shared with the waits in progress, which may outlive the observer by a moment.
// Lock order: this state's mutex before an event's, never the other way.
class WaitObserver::State : public kernel::EventWaitHook {
public:
    std::optional<DWORD> Wait(HANDLE handle, DWORD milliseconds, const std::shared_ptr<Event>& event) override
    {
        Event::Waiter waiter;
        std::unique_lock lock(mutex);
        // An empty result leaves the wait to the real clock. This catches a thread that reached
        // the hook just before the observer closed.
        if (closed) return std::nullopt;

        // The index is the record's position in the list. Records are only appended, so it stays
        // valid while the lock is released below.
        std::size_t index = waits.size();
        waits.push_back(RecordedWait{index, kernel::CurrentThreadId(), handle, milliseconds, std::nullopt});
        // Queued while the lock is held, so a SetEvent the test makes as soon as it sees
        // the wait cannot slip past it.
        event->Join(waiter);

        bool expireNow = autoExpire;
        // Automatic expiry leaves the budget untouched. With it off and a budget of 2, the next
        // two waits expire, leaving 1 and then 0, and the third is held.
        if (!expireNow && expireBudget > 0) {
            --expireBudget;
            expireNow = true;
        }
        if (expireNow) {
            // An event that is already signalled wins over the cancel, so the result is taken from
            // the waiter and not assumed to be a timeout.
            event->Cancel(waiter);
            DWORD result = ResultOf(event->Await(waiter, std::nullopt));
            waits[index].result = result;
            changed.notify_all();
            return result;
        }

        held.push_back(Held{index, event, &waiter});
        changed.notify_all();
        // Released before blocking, or the test could never take the lock to inspect or expire
        // this wait.
        lock.unlock();

        DWORD result = ResultOf(event->Await(waiter, std::nullopt));

        lock.lock();
        // Looked up again by index, since other threads may have added or removed entries while
        // the lock was released. The entry must go before this function returns, because it points
        // at the local waiter.
        held.erase(std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.index == index; }));
        waits[index].result = result;
        changed.notify_all();
        return result;
    }

    std::vector<RecordedWait> Waits() const
    {
        std::lock_guard lock(mutex);
        std::vector<RecordedWait> copy = waits;
        // A held wait that an event has just completed is decided even before its thread
        // has woken up to say so.
        for (const Held& h : held)
            if (auto signalled = h.event->Outcome(*h.waiter)) copy[h.index].result = ResultOf(*signalled);
        return copy;
    }

    std::size_t WaitCount() const
    {
        std::lock_guard lock(mutex);
        return waits.size();
    }

    std::size_t HeldCount() const
    {
        std::lock_guard lock(mutex);
        // Entries stay listed until their thread wakes, so the size of the list could count waits
        // that are already decided.
        return static_cast<std::size_t>(std::count_if(held.begin(), held.end(), IsHeld));
    }

    std::optional<RecordedWait> WaitForWaiter(HANDLE handle, std::chrono::milliseconds realTimeout) const
    {
        std::unique_lock lock(mutex);
        const Held* found = nullptr;
        auto someHeld = [&] {
            auto matches = [&](const Held& h) { return (!handle || waits[h.index].handle == handle) && IsHeld(h); };
            auto it = std::find_if(held.begin(), held.end(), matches);
            // The pointer into the list is good only under the lock. The timed wait returns with
            // the lock held after a last run of this condition, so the record can be copied
            // through it.
            found = it == held.end() ? nullptr : &*it;
            return found != nullptr;
        };
        if (!changed.wait_for(lock, realTimeout, someHeld)) return std::nullopt;
        return waits[found->index];
    }

    bool WaitForWaitCount(std::size_t count, std::chrono::milliseconds realTimeout) const
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, realTimeout, [&] { return waits.size() >= count; });
    }

    bool ExpireOldest()
    {
        std::lock_guard lock(mutex);
        // Entries are appended in the order the waits began, so the first that can still be
        // cancelled is the oldest. One already signalled or expired is passed over, even if its
        // thread has not woken yet.
        for (const Held& h : held)
            if (Expire(h)) return true;
        return false;
    }

    bool ExpireIndex(std::size_t index)
    {
        std::lock_guard lock(mutex);
        auto it = std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.index == index; });
        return it != held.end() && Expire(*it);
    }

    std::size_t ExpireAll()
    {
        std::lock_guard lock(mutex);
        return ExpireAllLocked();
    }

    void SetAutoExpire(bool on)
    {
        std::lock_guard lock(mutex);
        autoExpire = on;
        // Waits held before the switch get no second look at the flag, so they are expired here.
        if (on) ExpireAllLocked();
    }

    void AutoExpireNext(std::size_t count)
    {
        std::lock_guard lock(mutex);
        // Only waits recorded from now on spend this budget; one already held stays held until it
        // is signalled or expired.
        expireBudget = count;
    }

    // From now on waits run on the real clock; the held ones are let go as timed out.
    void Close()
    {
        std::lock_guard lock(mutex);
        // The flag and the expiry share one lock hold, so no wait can be added to the held list
        // between them and stay stuck.
        closed = true;
        ExpireAllLocked();
    }

private:
    struct Held {
        std::size_t index;
        std::shared_ptr<Event> event;
        // On the waiting thread's stack; it stays there until that thread has taken the
        // entry out under the lock.
        Event::Waiter* waiter;
    };

    static DWORD ResultOf(bool signalled) { return signalled ? WAIT_OBJECT_0 : WAIT_TIMEOUT; }

    static bool IsHeld(const Held& h) { return !h.event->Outcome(*h.waiter).has_value(); }

    bool Expire(const Held& h)
    {
        // The cancel fails when the wait is already decided, so a signal that came first is not
        // overwritten and each wait is expired at most once.
        if (!h.event->Cancel(*h.waiter)) return false;
        // Written here as well as by the waiting thread, so a test sees the timeout as soon as the
        // expiring call returns.
        waits[h.index].result = WAIT_TIMEOUT;
        return true;
    }

    std::size_t ExpireAllLocked()
    {
        std::size_t expired = 0;
        for (const Held& h : held)
            if (Expire(h)) ++expired;
        return expired;
    }

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<RecordedWait> waits;
    std::vector<Held> held;
    bool closed = false;
    bool autoExpire = false;
    std::size_t expireBudget = 0;
};

WaitObserver::WaitObserver() : state(std::make_shared<State>())
{
    // A throw here means the destructor does not run, so a failed second observer leaves the
    // active one's hook in place.
    if (!kernel::InstallEventWaitHook(state)) throw std::logic_error("a WaitObserver is already active");
}

WaitObserver::~WaitObserver()
{
    // The hook goes first so that new waits stop arriving; closing then releases the held ones and
    // turns away a thread already on its way in. Such threads may still use the state after this
    // object is gone, which is why it is shared.
    kernel::RemoveEventWaitHook(state.get());
    state->Close();
}

std::vector<RecordedWait> WaitObserver::Waits() const { return state->Waits(); }

std::size_t WaitObserver::WaitCount() const { return state->WaitCount(); }

std::size_t WaitObserver::HeldCount() const { return state->HeldCount(); }

std::optional<RecordedWait> WaitObserver::WaitForWaiter(std::chrono::milliseconds realTimeout) const
{
    return state->WaitForWaiter(nullptr, realTimeout);
}

std::optional<RecordedWait> WaitObserver::WaitForWaiterOn(HANDLE handle, std::chrono::milliseconds realTimeout) const
{
    return state->WaitForWaiter(handle, realTimeout);
}

bool WaitObserver::WaitForWaitCount(std::size_t count, std::chrono::milliseconds realTimeout) const
{
    return state->WaitForWaitCount(count, realTimeout);
}

bool WaitObserver::ExpireWait() { return state->ExpireOldest(); }

bool WaitObserver::ExpireWait(std::size_t index) { return state->ExpireIndex(index); }

std::size_t WaitObserver::ExpireAll() { return state->ExpireAll(); }

void WaitObserver::SetAutoExpire(bool on) { state->SetAutoExpire(on); }

void WaitObserver::AutoExpireNext(std::size_t count) { state->AutoExpireNext(count); }

}  // namespace plat::testing
