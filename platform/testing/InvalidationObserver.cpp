/*
 * Turns invalidation events into a list that a test can read, count or wait on. The constructor
 * registers a listener that filters by window, appends under the state's mutex and wakes waiting
 * threads; the destructor removes it by its key.
 */
#include "platform/testing/InvalidationObserver.h"

#include "platform/user/model/InvalidationHooks.h"

#include <condition_variable>
#include <mutex>

namespace plat::testing {

struct InvalidationObserver::State {
    HWND only = nullptr;
    mutable std::mutex mutex;
    mutable std::condition_variable arrived;
    std::vector<InvalidationRecord> records;
};

InvalidationObserver::InvalidationObserver() : InvalidationObserver(nullptr) {}

InvalidationObserver::InvalidationObserver(HWND window) : state(std::make_shared<State>())
{
    state->only = window;
    // The listener holds its own reference to the state and none to the observer, so the state
    // lives as long as the listener does. The window filter is set before registration and not
    // changed afterwards, so it can be read without the lock.
    key = user::AddInvalidationListener([s = state](const user::InvalidationEvent& event) {
        if (s->only && event.window != s->only) return;
        std::lock_guard lock(s->mutex);
        s->records.push_back(InvalidationRecord{event.window, event.whole, event.rect, event.erase, event.threadId});
        s->arrived.notify_all();
    });
}

InvalidationObserver::~InvalidationObserver() { user::RemoveInvalidationListener(key); }

std::vector<InvalidationRecord> InvalidationObserver::Records() const
{
    std::lock_guard lock(state->mutex);
    return state->records;
}

std::size_t InvalidationObserver::Count() const
{
    std::lock_guard lock(state->mutex);
    return state->records.size();
}

bool InvalidationObserver::WaitForCount(std::size_t count, std::chrono::milliseconds realTimeout) const
{
    std::unique_lock lock(state->mutex);
    return state->arrived.wait_for(lock, realTimeout, [&] { return state->records.size() >= count; });
}

void InvalidationObserver::Clear()
{
    std::lock_guard lock(state->mutex);
    state->records.clear();
}

}  // namespace plat::testing
