#include "tests/support/TestWatchdog.h"

#include "platform/core/Object.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace fixture {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kDefaultSeconds = 120;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr int kDefaultSeconds = 120;
#else
constexpr int kDefaultSeconds = 30;
#endif
#else
constexpr int kDefaultSeconds = 30;
#endif

std::chrono::seconds Bound()
{
    const char* text = std::getenv("ANIMORA_TEST_WATCHDOG_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return std::chrono::seconds(seconds > 0 ? seconds : kDefaultSeconds);
}

// Never destroyed: the watchdog's thread may still look at it while the program exits.
struct Watch {
    std::mutex mutex;
    std::condition_variable changed;
    std::string test;  // empty between tests
    std::chrono::steady_clock::time_point started;
};

class Watchdog : public ::testing::EmptyTestEventListener {
public:
    explicit Watchdog(Watch& watch) : watch(watch) {}

    void OnTestStart(const ::testing::TestInfo& info) override
    {
        std::lock_guard lock(watch.mutex);
        watch.test = std::string(info.test_suite_name()) + "." + info.name();
        watch.started = std::chrono::steady_clock::now();
        watch.changed.notify_all();
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::lock_guard lock(watch.mutex);
        watch.test.clear();
    }

private:
    Watch& watch;
};

[[noreturn]] void Guard(Watch& watch, std::chrono::seconds bound)
{
    std::unique_lock lock(watch.mutex);
    for (;;) {
        watch.changed.wait(lock, [&] { return !watch.test.empty(); });
        const std::string test = watch.test;
        const auto deadline = watch.started + bound;
        if (watch.changed.wait_until(lock, deadline, [&] { return watch.test != test || watch.started + bound != deadline; }))
            continue;
        std::fprintf(stderr,
                     "watchdog: %s has not ended after %lld s: a thread or a wait did not stop (%d thread(s) of the "
                     "stand-in still running)\n",
                     test.c_str(), static_cast<long long>(bound.count()), plat::LiveObjectCount(plat::ObjectKind::Thread));
        std::fflush(stderr);
        std::_Exit(1);
    }
}

}  // namespace

bool InstallTestWatchdog()
{
    static const bool installed = [] {
        auto* watch = new Watch;
        ::testing::UnitTest::GetInstance()->listeners().Append(new Watchdog(*watch));
        std::thread(Guard, std::ref(*watch), Bound()).detach();
        return true;
    }();
    return installed;
}

}  // namespace fixture
