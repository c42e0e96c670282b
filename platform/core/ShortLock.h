// A lock for short sections taken millions of times a second: the handle table's lookups,
// USER's state, events, pixel buffers, DCs, global blocks, streams, the palette cache. Uncontended, a lock is one compare-and-swap and an unlock one exchange;
// a thread that finds it taken sleeps in the kernel (a futex) instead of spinning, so a
// holder that is preempted costs its waiters no CPU. Meets Lockable, for
// std::lock_guard and std::lock.
//
// The word is 0 when free, 1 when held, 2 when held and someone may be asleep on it. Only an
// unlock that finds 2 pays for a wake-up; std::atomic's own wait and notify would bump a
// shared counter on every unlock, one more atomic per lookup.
#pragma once

#include <atomic>
#include <cstdint>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat {

class ShortLock {
public:
    void lock() noexcept
    {
        std::uint32_t expected = 0;
        if (word.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed)) return;
        LockSlowly();
    }

    // For std::lock over two of them.
    bool try_lock() noexcept
    {
        std::uint32_t expected = 0;
        return word.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed);
    }

    void unlock() noexcept
    {
        if (word.exchange(0, std::memory_order_release) == 2) Wake();
    }

private:
    void LockSlowly() noexcept
    {
        // Once a waiter has been seen, the word stays 2 until it is handed back free, so the
        // holder's unlock wakes someone; a woken thread takes it as 2 for the same reason.
        while (word.exchange(2, std::memory_order_acquire) != 0)
            syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, 2u, nullptr, nullptr, 0);
    }

    void Wake() noexcept
    {
        syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
    }

    std::atomic<std::uint32_t> word{0};
    static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
                  std::atomic<std::uint32_t>::is_always_lock_free);
};

}  // namespace plat
