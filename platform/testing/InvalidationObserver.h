// Records InvalidateRect calls, so a test can count what a thread invalidates (an animation
// invalidates once per rendered frame) and wait for it without sleeping.
//
// While the observer lives, every call is recorded, whichever thread makes it and whether
// or not the handle is valid. Several observers may live at once; each sees every call made
// in its lifetime, or only those for one window when constructed with it.
//
//     plat::testing::InvalidationObserver frames(picture);
//     StartTheAnimation();
//     ASSERT_TRUE(frames.WaitForCount(3));          // the third frame has been invalidated
//     EXPECT_FALSE(frames.Records()[0].erase);
//     EXPECT_NE(frames.Records()[0].threadId, GetCurrentThreadId());
//
// The real-time limit of WaitForCount is only a safety net so a broken test fails instead
// of hanging; it measures nothing.
#pragma once

#include "platform/win32/WinTypes.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

namespace plat::testing {

struct InvalidationRecord {
    HWND window = nullptr;
    bool whole = false;  // InvalidateRect got no rectangle
    RECT rect{0, 0, 0, 0};
    BOOL erase = FALSE;
    DWORD threadId = 0;  // GetCurrentThreadId of the caller
};

class InvalidationObserver {
public:
    static constexpr std::chrono::milliseconds kSafetyTimeout{10000};

    InvalidationObserver();
    // Records only the calls for this window.
    explicit InvalidationObserver(HWND window);
    ~InvalidationObserver();
    InvalidationObserver(const InvalidationObserver&) = delete;
    InvalidationObserver& operator=(const InvalidationObserver&) = delete;

    std::vector<InvalidationRecord> Records() const;
    std::size_t Count() const;

    // Blocks until at least `count` calls have been recorded; false when that does not
    // happen within the real-time limit.
    bool WaitForCount(std::size_t count, std::chrono::milliseconds realTimeout = kSafetyTimeout) const;

    // Forgets what was recorded; counting starts again from 0.
    void Clear();

private:
    struct State;
    std::shared_ptr<State> state;
    int key = 0;
};

}  // namespace plat::testing
