/*
 * Keeps the listeners in one process-wide list under a mutex, with an atomic count beside it that
 * lets NotifyInvalidation return without locking while the list is empty. Adding and removing
 * store the count before they let the mutex go, so it follows the list. A listener must not add or
 * remove listeners itself, since the mutex is already held by its own thread.
 */
#include "platform/user/model/InvalidationHooks.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace plat::user {

namespace {

struct Listeners {
    std::mutex mutex;
    std::vector<std::pair<int, InvalidationListener>> entries;
    int nextKey = 1;
    std::atomic<int> count{0};
};

Listeners& TheListeners()
{
    static auto* listeners = new Listeners;  // detached threads may invalidate at exit
    return *listeners;
}

}  // namespace

int AddInvalidationListener(InvalidationListener listener)
{
    Listeners& l = TheListeners();
    std::lock_guard lock(l.mutex);
    int key = l.nextKey++;
    l.entries.emplace_back(key, std::move(listener));
    l.count.store(static_cast<int>(l.entries.size()), std::memory_order_release);
    return key;
}

void RemoveInvalidationListener(int key)
{
    Listeners& l = TheListeners();
    std::lock_guard lock(l.mutex);
    // Keys count upwards and are not handed out twice, so an old key matches nothing here.
    std::erase_if(l.entries, [&](const auto& e) { return e.first == key; });
    l.count.store(static_cast<int>(l.entries.size()), std::memory_order_release);
}

void NotifyInvalidation(const InvalidationEvent& event)
{
    Listeners& l = TheListeners();
    if (l.count.load(std::memory_order_acquire) == 0) return;
    // Held while listeners run, so a listener is never called after its removal returned.
    std::lock_guard lock(l.mutex);
    for (const auto& [key, listener] : l.entries) listener(event);
}

}  // namespace plat::user
