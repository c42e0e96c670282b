// Where the animation thread of a picture window is held at the start of each frame, so that
// another thread can read the surface between two frames without racing the thread.
//
// The thread arrives at the gate as it begins to draw a frame (GatedPicture), and by then it
// has published everything of the frame before: the surface shows exactly that frame. It
// stays there until the reading thread lets it go. Built on kernel events alone, so it works
// the same on every platform and needs nothing of the window but its pictures.
#pragma once

#include "platform/win32/win32.h"

#include <atomic>

namespace compare {

class FrameGate {
public:
    FrameGate();
    ~FrameGate();
    FrameGate(const FrameGate&) = delete;
    FrameGate& operator=(const FrameGate&) = delete;

    // On the animation thread: tells that the thread is about to draw `frame` and waits to be
    // let go. A reader that has gone away does not hold the thread for ever: after
    // kHoldLimitMs it goes on by itself.
    void Arrive(int frame);

    // On the reading thread: waits up to `timeoutMs` for the next arrival and gives its frame
    // (the thread is then held); false when none came.
    bool WaitForArrival(DWORD timeoutMs, int& frame);
    // Lets a held thread draw its frame.
    void Release();
    // Lets the thread through this and every later arrival (before the animation is stopped).
    void Open();

    static constexpr DWORD kHoldLimitMs = 30000;

private:
    HANDLE arrived = nullptr;  // auto-reset: one arrival, one wake
    HANDLE released = nullptr;
    std::atomic<int> arrivedFrame{-1};
    std::atomic<bool> open{false};
};

}  // namespace compare
