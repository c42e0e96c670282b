// A condition variable over any lock, on one futex word.
//
// std::condition_variable_any keeps a mutex of its own, held while it wakes: a thread woken
// from it ran straight into that mutex (still held by the waker), slept again and had to be
// woken a second time, and again on the caller's lock when the waker still held that. An
// animation's frames woke their window's thread that way. Here a notify only bumps a
// counter and, when someone waits, wakes the futex; waiting takes nothing but the
// caller's lock.
//
// A waiter reads the counter before it lets go of the caller's lock and sleeps only while the
// counter still has that value, so a notify that comes in between is never lost. Wake-ups
// may be spurious, as with the standard's: wait with a predicate.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>

namespace plat::kernel {

class FutexCondition {
public:
    using Clock = std::chrono::steady_clock;

    FutexCondition() = default;
    FutexCondition(const FutexCondition&) = delete;
    FutexCondition& operator=(const FutexCondition&) = delete;

    void notify_all() noexcept { Notify(kAll); }
    void notify_one() noexcept { Notify(1); }

    template <typename Lock>
    void wait(Lock& lock)
    {
        const std::uint32_t seen = Enter();
        lock.unlock();
        Sleep(seen, nullptr);
        Leave();
        lock.lock();
    }

    template <typename Lock, typename Predicate>
    void wait(Lock& lock, Predicate done)
    {
        while (!done()) wait(lock);
    }

    template <typename Lock>
    std::cv_status wait_until(Lock& lock, Clock::time_point deadline)
    {
        const std::uint32_t seen = Enter();
        lock.unlock();
        const bool timedOut = Sleep(seen, &deadline);
        Leave();
        lock.lock();
        return timedOut || Clock::now() >= deadline ? std::cv_status::timeout : std::cv_status::no_timeout;
    }

    template <typename Lock, typename Predicate>
    bool wait_until(Lock& lock, Clock::time_point deadline, Predicate done)
    {
        while (!done())
            if (wait_until(lock, deadline) == std::cv_status::timeout) return done();
        return true;
    }

    template <typename Lock, typename Rep, typename Period, typename Predicate>
    bool wait_for(Lock& lock, std::chrono::duration<Rep, Period> timeout, Predicate done)
    {
        return wait_until(lock, Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout), done);
    }

private:
    static constexpr int kAll = 0x7FFFFFFF;

    std::uint32_t Enter() noexcept;
    void Leave() noexcept;
    // True when the deadline passed.
    bool Sleep(std::uint32_t seen, const Clock::time_point* deadline) noexcept;
    void Notify(int count) noexcept;

    std::atomic<std::uint32_t> sequence{0};
    std::atomic<std::uint32_t> waiters{0};
    static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
                  std::atomic<std::uint32_t>::is_always_lock_free);
};

}  // namespace plat::kernel
