// Waiting on something outside the test (a server, another process) without hanging: looks
// every few milliseconds, and gives up when the time-out runs out.
#pragma once

#include <chrono>
#include <thread>

namespace fixture {

// True once `done()` is; false when it still is not after `timeout`.
template <typename Done>
bool PollUntil(Done done, std::chrono::milliseconds timeout, std::chrono::milliseconds every = std::chrono::milliseconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(every);
    }
    return true;
}

}  // namespace fixture
