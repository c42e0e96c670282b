/*
 * Checks that a WaitObserver takes over timed waits on events, so that a test and not the clock
 * decides when they time out. BackgroundWait makes the wait on a second thread; the test first
 * waits until the observer has seen it, then expires it or signals the event, and joins to read
 * the result. Each observed wait gets an index and a record whose result stays empty while the
 * wait is held. Polls and waits on threads are left to the real calls. Only one observer may exist
 * at a time, and ending it lets go of what it still holds.
 */
#include "tests/platform/kernel/BackgroundWait.h"

#include "platform/testing/WaitObserver.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using plat::testing::WaitObserver;

// An unsignalled manual-reset event for the test's lifetime.
class WaitObserverTest : public ::testing::Test {
protected:
    // Runs after the locals of the test body are gone, so the observer and the background waits
    // have finished with the event by then.
    ~WaitObserverTest() override { CloseHandle(event); }
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
};

TEST_F(WaitObserverTest, HoldsATimedWaitUntilTheTestExpiresIt)
{
    WaitObserver observer;
    // The timeout is nine below INFINITE (4294967295), so it still counts as a timed wait, yet
    // would not run out within any test run.
    BackgroundWait wait(event, 4294967286u);
    std::optional<plat::testing::RecordedWait> held = observer.WaitForWaiter();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->index, 0u);
    EXPECT_EQ(held->handle, event);
    EXPECT_EQ(held->timeoutMs, 4294967286u);
    EXPECT_FALSE(held->result);
    EXPECT_EQ(observer.HeldCount(), 1u);

    EXPECT_TRUE(observer.ExpireWait());
    EXPECT_EQ(wait.Join(), WAIT_TIMEOUT);
    // The wait has its result now, so a second expiry finds nothing held and reports false.
    EXPECT_FALSE(observer.ExpireWait()) << "nothing left to expire";

    std::vector<plat::testing::RecordedWait> waits = observer.Waits();
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].threadId, wait.ThreadId());
    EXPECT_EQ(waits[0].result, std::optional<DWORD>(WAIT_TIMEOUT));
}

TEST_F(WaitObserverTest, SetEventReleasesAHeldWaitAsSignalled)
{
    WaitObserver observer;
    BackgroundWait wait(event, 100);
    // Needed before SetEvent: a wait that came later would find the event already signalled and
    // return at once, without ever having been held.
    ASSERT_TRUE(observer.WaitForWaiter());

    SetEvent(event);
    // Decided by the SetEvent itself, before the waiting thread has even woken.
    EXPECT_EQ(observer.HeldCount(), 0u);
    EXPECT_EQ(observer.Waits()[0].result, std::optional<DWORD>(WAIT_OBJECT_0));
    EXPECT_FALSE(observer.ExpireWait()) << "a signalled wait cannot be expired after the fact";
    EXPECT_EQ(wait.Join(), WAIT_OBJECT_0);
}

TEST_F(WaitObserverTest, PollsAndThreadWaitsPassThrough)
{
    WaitObserver observer;
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);

    auto routine = [](void*) -> unsigned { return 0; };
    // Created suspended so that it cannot end, which makes the timeout of the 1 ms wait below
    // certain.
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, routine, nullptr, CREATE_SUSPENDED, nullptr));
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 1), WAIT_TIMEOUT) << "timed on the real clock";
    ResumeThread(thread);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);

    // Neither the poll with timeout 0 nor the two waits on the thread left a record.
    EXPECT_EQ(observer.WaitCount(), 0u);

    // A timed wait on an event that is already signalled is recorded and returns at once.
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 100), WAIT_OBJECT_0);
    ASSERT_EQ(observer.WaitCount(), 1u);
    EXPECT_EQ(observer.Waits()[0].result, std::optional<DWORD>(WAIT_OBJECT_0));
}

TEST_F(WaitObserverTest, AutoExpirePlaysThroughWaitsWithoutTime)
{
    WaitObserver observer;
    BackgroundWait held(event, 1000);
    ASSERT_TRUE(observer.WaitForWaiter());

    observer.SetAutoExpire(true);
    EXPECT_EQ(held.Join(), WAIT_TIMEOUT) << "turning it on lets the held wait go";
    for (int frame = 0; frame < 38; ++frame) EXPECT_EQ(WaitForSingleObject(event, 4294967286u), WAIT_TIMEOUT);
    // The held wait plus the 38 of the loop: 1 + 38 = 39.
    EXPECT_EQ(observer.WaitCount(), 39u);

    // Auto-reset and signalled from the start: the first wait succeeds and consumes the signal, so
    // the poll after it times out.
    HANDLE autoEvent = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(autoEvent, 100), WAIT_OBJECT_0) << "a signalled event still wins";
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_TIMEOUT) << "and its signal is used up";
    CloseHandle(autoEvent);
}

TEST_F(WaitObserverTest, AutoExpireNextLetsACountedRunThroughThenHolds)
{
    WaitObserver observer;
    observer.AutoExpireNext(3);
    // These run on the test's own thread; if one were held, nobody would be left to expire it and
    // the test would hang.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitForSingleObject(event, 50), WAIT_TIMEOUT);

    BackgroundWait fourth(event, 50);
    ASSERT_TRUE(observer.WaitForWaitCount(4));
    auto held = observer.WaitForWaiter();
    ASSERT_TRUE(held);
    // Indices count from 0, so the three waits let through are 0 to 2 and the held one is 3.
    EXPECT_EQ(held->index, 3u) << "the wait after the counted ones is held";
    SetEvent(event);
    EXPECT_EQ(fourth.Join(), WAIT_OBJECT_0);
}

TEST_F(WaitObserverTest, ExpiresTheChosenWaitOnly)
{
    HANDLE other = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    WaitObserver observer;
    BackgroundWait onEvent(event, 100);
    BackgroundWait onOther(other, 100);

    // Either background thread may reach its wait first, so the index is looked up by handle and
    // not assumed.
    auto target = observer.WaitForWaiterOn(other);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->handle, other);
    // Both waits must be on record before the held ones are counted, or the count below could miss
    // the one on event.
    ASSERT_TRUE(observer.WaitForWaitCount(2));
    EXPECT_TRUE(observer.ExpireWait(target->index));
    EXPECT_EQ(onOther.Join(), WAIT_TIMEOUT);
    EXPECT_EQ(observer.HeldCount(), 1u) << "the other wait is still held";

    EXPECT_EQ(observer.ExpireAll(), 1u);
    EXPECT_EQ(onEvent.Join(), WAIT_TIMEOUT);
    CloseHandle(other);
}

TEST_F(WaitObserverTest, EndingTheObserverReleasesHeldWaitsAndRestoresTheClock)
{
    // Declared outside the block so that the wait outlives the observer and can be joined after it
    // has ended.
    std::optional<BackgroundWait> wait;
    {
        WaitObserver observer;
        // The failed constructor must leave the first observer working, as the wait started next
        // is still expected to be held by it.
        EXPECT_THROW(WaitObserver second, std::logic_error) << "one observer at a time";
        wait.emplace(event, 4294967286u);
        ASSERT_TRUE(observer.WaitForWaiter());
    }
    EXPECT_EQ(wait->Join(), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(event, 1), WAIT_TIMEOUT) << "a real timeout again";

    WaitObserver next;  // the slot is free again
    EXPECT_EQ(next.WaitCount(), 0u);
}

TEST_F(WaitObserverTest, WaitForWaiterGivesUpWhenNobodyWaits)
{
    WaitObserver observer;
    // The short limit keeps the test quick, as this call is expected to use all of it.
    EXPECT_FALSE(observer.WaitForWaiter(std::chrono::milliseconds(1)));
    EXPECT_FALSE(observer.WaitForWaitCount(1, std::chrono::milliseconds(1)));
}

}  // namespace
