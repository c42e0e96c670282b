// One load of arbitrary bytes the way a dialog makes it, then a few frames played: what the
// sweeps over damaged files and the whole-load fuzz target do to every input.
#pragma once

#include "animwnd/AnimoraWnd.h"
#include "platform/testing/WaitObserver.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace fixture {

struct LoadOutcome {
    bool loaded = false;
    bool singlePicture = false;
    std::size_t frames = 0;  // entries of the frame list
    std::size_t played = 0;  // frames the animation thread rendered and then waited after
    bool stalled = false;    // the thread did not reach its next wait in real time
    // Decoded image bytes the pictures held after the load, as the picture service counts them.
    std::size_t heldImageBytes = 0;
    // The surface's pixels, 4 bytes each (0 without a surface).
    std::size_t surfaceBytes = 0;
};

// Attaches a new CAnimoraWnd to a new child control of `host`, loads the bytes with the given
// decoded-bytes budget, starts it, plays up to `framesToPlay` frames (the observer lets each
// wait run out) and destroys the control and the window object again.
LoadOutcome LoadAndPlay(HWND host, std::span<const std::uint8_t> bytes, std::size_t framesToPlay,
                        plat::testing::WaitObserver& waits,
                        ULONGLONG budget = CAnimoraWnd::kDefaultDecodedBytesBudget);

}  // namespace fixture
