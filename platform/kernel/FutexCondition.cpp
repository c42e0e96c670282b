#include "platform/kernel/FutexCondition.h"

#include <cerrno>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat::kernel {

// The waiter counts itself before it reads the counter and the notifier bumps the counter
// before it reads the count (all sequentially consistent): either the notifier sees the
// waiter and wakes the futex, or the waiter sees the new value and does not sleep.
std::uint32_t FutexCondition::Enter() noexcept
{
    waiters.fetch_add(1);
    return sequence.load();
}

void FutexCondition::Leave() noexcept { waiters.fetch_sub(1); }

bool FutexCondition::Sleep(std::uint32_t seen, const Clock::time_point* deadline) noexcept
{
    auto* word = reinterpret_cast<std::uint32_t*>(&sequence);
    if (!deadline) {
        syscall(SYS_futex, word, FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
        return false;
    }
    // steady_clock is CLOCK_MONOTONIC, the clock an absolute FUTEX_WAIT_BITSET measures by.
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline->time_since_epoch()).count();
    if (since <= 0) return true;
    timespec until{};
    until.tv_sec = static_cast<time_t>(since / 1'000'000'000);
    until.tv_nsec = static_cast<long>(since % 1'000'000'000);
    const long result = syscall(SYS_futex, word, FUTEX_WAIT_BITSET_PRIVATE, seen, &until, nullptr, FUTEX_BITSET_MATCH_ANY);
    return result != 0 && errno == ETIMEDOUT;
}

void FutexCondition::Notify(int count) noexcept
{
    sequence.fetch_add(1);
    if (waiters.load() == 0) return;
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&sequence), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}

}  // namespace plat::kernel
