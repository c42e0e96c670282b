// A lock for sections of a few instructions taken millions of times a second: the handle
// table's lookups. Uncontended, a lock and an unlock are one atomic exchange and one store,
// about half what a pthread mutex costs; a thread that finds it taken sleeps on the flag
// (a futex) instead of spinning, so a holder that is preempted costs its waiters no CPU.
// Meets BasicLockable, for std::lock_guard.
#pragma once

#include <atomic>

namespace plat {

class ShortLock {
public:
    void lock() noexcept
    {
        while (taken.test_and_set(std::memory_order_acquire)) taken.wait(true, std::memory_order_relaxed);
    }

    void unlock() noexcept
    {
        taken.clear(std::memory_order_release);
        taken.notify_one();
    }

private:
    std::atomic_flag taken;
};

}  // namespace plat
