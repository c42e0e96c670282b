// One load of arbitrary bytes the way a dialog makes it, then a few frames played: what the
// sweeps over damaged files and the whole-load fuzz target do to every input.
#pragma once

#include "animwnd/AnimoraWnd.h"
#include "platform/testing/WaitObserver.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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
// wait run out) and destroys the control and the window object again. `afterLoad` runs once the
// load has returned and the caller's block is freed, before anything plays.
LoadOutcome LoadAndPlay(HWND host, std::span<const std::uint8_t> bytes, std::size_t framesToPlay,
                        plat::testing::WaitObserver& waits,
                        ULONGLONG budget = CAnimoraWnd::kDefaultDecodedBytesBudget,
                        const std::function<void(const LoadOutcome&)>& afterLoad = {});

// The same load, but the frames are played on the calling thread, by the animation's own
// loop, without a thread and without the wait observer (none may be active): every wait on the
// stop event times out at once, and the loop is asked to stop at the wait after the last frame
// to play. As cheap as a load can be played, for the fuzzer.
LoadOutcome LoadAndStep(HWND host, std::span<const std::uint8_t> bytes, std::size_t framesToPlay,
                        ULONGLONG budget = CAnimoraWnd::kDefaultDecodedBytesBudget,
                        const std::function<void(const LoadOutcome&)>& afterLoad = {});

}  // namespace fixture
