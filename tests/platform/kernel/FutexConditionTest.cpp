// The condition the events and the message queues wait on, and notifies held back until a
// lock is let go.
#include "platform/core/ShortLock.h"
#include "platform/kernel/DeferredNotifies.h"
#include "platform/kernel/FutexCondition.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using plat::ShortLock;
using plat::kernel::DeferredNotifies;
using plat::kernel::FutexCondition;
using Clock = FutexCondition::Clock;

// Two threads hand a turn back and forth many times, each notify landing anywhere around the
// other's check and sleep: a notify lost there would stop the exchange for good.
TEST(FutexCondition, NoNotifyIsLostBetweenAWaitersCheckAndItsSleep)
{
    ShortLock lock;
    FutexCondition changed;
    int turn = 0;
    constexpr int kRounds = 20000;
    std::thread other([&] {
        for (int round = 0; round < kRounds; ++round) {
            std::unique_lock held(lock);
            changed.wait(held, [&] { return turn % 2 == 1; });
            ++turn;
            changed.notify_all();
        }
    });
    for (int round = 0; round < kRounds; ++round) {
        std::unique_lock held(lock);
        ASSERT_TRUE(changed.wait_until(held, Clock::now() + 10s, [&] { return turn % 2 == 0; })) << "round " << round;
        ++turn;
        changed.notify_one();
    }
    other.join();
    EXPECT_EQ(turn, 2 * kRounds);
}

TEST(FutexCondition, ATimedWaitEndsAtItsDeadlineOrWithTheNotify)
{
    ShortLock lock;
    FutexCondition changed;
    bool ready = false;
    std::unique_lock held(lock);
    const auto start = Clock::now();
    EXPECT_FALSE(changed.wait_until(held, start + 30ms, [&] { return ready; }));
    EXPECT_GE(Clock::now() - start, 30ms) << "not before its deadline";
    EXPECT_FALSE(changed.wait_until(held, start, [&] { return ready; })) << "a deadline passed already";

    std::thread notifier([&] {
        std::this_thread::sleep_for(20ms);
        std::lock_guard guard(lock);
        ready = true;
        changed.notify_all();
    });
    EXPECT_TRUE(changed.wait_for(held, 10s, [&] { return ready; }));
    held.unlock();
    notifier.join();
}

// What InvalidateRect does: the notify made under the lock reaches the waiter only once the
// scope, and so the lock taken inside it, has ended; outside any scope it is made at once.
TEST(DeferredNotifies, HoldTheNotifiesMadeInTheirScopeUntilItEnds)
{
    ShortLock lock;
    auto changed = std::make_shared<FutexCondition>();
    bool ready = false;
    std::atomic<bool> waiting{false}, woke{false};
    std::thread waiter([&] {
        std::unique_lock held(lock);
        // Set under the lock that the wait lets go of only once it has read the counter: whoever
        // takes the lock after seeing it finds the waiter committed to its sleep.
        waiting = true;
        changed->wait(held, [&] { return ready; });
        woke = true;
    });
    while (!waiting) std::this_thread::yield();
    {
        DeferredNotifies deferred;
        {
            std::lock_guard guard(lock);
            ready = true;
            plat::kernel::NotifyAllOnceUnlocked(changed);
            plat::kernel::NotifyAllOnceUnlocked(changed);  // owed once
        }
        std::this_thread::sleep_for(20ms);
        EXPECT_FALSE(woke) << "woken while the scope lasts, the lock let go or not";
        {
            DeferredNotifies inner;
            EXPECT_EQ(DeferredNotifies::Current(), &inner) << "the innermost takes them";
        }
        EXPECT_EQ(DeferredNotifies::Current(), &deferred);
    }
    waiter.join();
    EXPECT_TRUE(woke);
    EXPECT_EQ(DeferredNotifies::Current(), nullptr);

    // With no scope the notify is made at once.
    std::unique_lock held(lock);
    ready = false;
    std::thread notifier([&] {
        std::lock_guard guard(lock);
        ready = true;
        plat::kernel::NotifyAllOnceUnlocked(changed);
    });
    EXPECT_TRUE(changed->wait_for(held, 10s, [&] { return ready; }));
    held.unlock();
    notifier.join();
}

}  // namespace
