// Events where the test needs the stand-in's insides: its wait observer, which lets a test see
// who waits and end a wait on demand, its live counts, and its failures on demand.
#include "tests/platform/kernel/BackgroundWait.h"

#include "platform/core/FaultInjection.h"
#include "platform/core/Object.h"
#include "platform/testing/WaitObserver.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

namespace {

int LiveEvents() { return plat::LiveObjectCount(plat::ObjectKind::Event); }

TEST(Event, SetEventHandsTheSignalToBlockedWaiters)
{
    // The observer only keeps the waits from timing out; the events decide who wakes.
    plat::testing::WaitObserver observer;
    HANDLE autoEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE manualEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);

    {
        BackgroundWait first(autoEvent, INFINITE);
        BackgroundWait second(autoEvent, INFINITE);
        ASSERT_TRUE(observer.WaitForWaitCount(2));
        ASSERT_EQ(observer.HeldCount(), 2u);

        SetEvent(autoEvent);
        EXPECT_EQ(observer.HeldCount(), 1u) << "an auto-reset event wakes exactly one waiter";
        EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_TIMEOUT) << "and the signal is used up";
        SetEvent(autoEvent);
        EXPECT_EQ(first.Join(), WAIT_OBJECT_0);
        EXPECT_EQ(second.Join(), WAIT_OBJECT_0);
    }
    {
        BackgroundWait first(manualEvent, 5000);
        BackgroundWait second(manualEvent, 5000);
        ASSERT_TRUE(observer.WaitForWaitCount(4));
        SetEvent(manualEvent);
        EXPECT_EQ(observer.HeldCount(), 0u) << "a manual-reset event wakes every waiter";
        EXPECT_EQ(first.Join(), WAIT_OBJECT_0);
        EXPECT_EQ(second.Join(), WAIT_OBJECT_0);
    }
    CloseHandle(autoEvent);
    CloseHandle(manualEvent);
}

TEST(Event, WaitKeepsTheEventAliveAfterItsHandleIsClosed)
{
    int baseline = LiveEvents();
    plat::testing::WaitObserver observer;
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    BackgroundWait wait(event, 1000);
    ASSERT_TRUE(observer.WaitForWaiter());

    EXPECT_TRUE(CloseHandle(event));
    EXPECT_EQ(LiveEvents(), baseline + 1) << "the wait still holds the event";
    EXPECT_FALSE(SetEvent(event)) << "the handle itself is gone";

    observer.ExpireWait();
    EXPECT_EQ(wait.Join(), WAIT_TIMEOUT);
    EXPECT_EQ(LiveEvents(), baseline);
}

TEST(Event, CreationFailsCleanlyWhereAFaultIsArmed)
{
    int baseline = LiveEvents();
    plat::ArmFault("CreateEventA");
    EXPECT_EQ(CreateEventA(nullptr, TRUE, FALSE, nullptr), nullptr);
    EXPECT_EQ(LiveEvents(), baseline);
}

}  // namespace
