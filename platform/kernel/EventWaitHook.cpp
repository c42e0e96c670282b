/*
 * Holds at most one hook behind a mutex, with an atomic flag that lets lookups return early when
 * there is none.
 */
#include "platform/kernel/EventWaitHook.h"

#include <atomic>
#include <mutex>

namespace plat::kernel {

namespace {

std::mutex hookMutex;
std::shared_ptr<EventWaitHook> installedHook;
// Spares every wait the mutex while no test has a hook in place.
std::atomic<bool> hookPresent{false};

}  // namespace

bool InstallEventWaitHook(std::shared_ptr<EventWaitHook> hook)
{
    std::lock_guard lock(hookMutex);
    if (installedHook) return false;
    installedHook = std::move(hook);
    // A null hook is accepted and leaves nothing installed.
    hookPresent.store(installedHook != nullptr, std::memory_order_release);
    return true;
}

void RemoveEventWaitHook(const EventWaitHook* hook)
{
    // Declared before the lock so that it is destroyed after it: if this was the last reference,
    // the hook's destructor runs with the mutex released.
    std::shared_ptr<EventWaitHook> removed;
    std::lock_guard lock(hookMutex);
    if (installedHook.get() != hook) return;
    removed = std::move(installedHook);
    hookPresent.store(false, std::memory_order_release);
}

std::shared_ptr<EventWaitHook> InstalledEventWaitHook()
{
    if (!hookPresent.load(std::memory_order_acquire)) return nullptr;
    std::lock_guard lock(hookMutex);
    return installedHook;
}

}  // namespace plat::kernel
