// Playback on real time: several picture windows play together on the headless display
// while this thread pumps their messages, so painting is paid for as a dialog pays for it.
//
// A frame's period runs from its invalidation to the next frame's: the animation thread
// invalidates right after each render, so the period is the frame's wait plus the disposal
// and the next render, and its excess over the nominal delay is what the viewer sees.
#pragma once

#include "bench/BenchInput.h"

#include <string>
#include <vector>

namespace bench {

struct PlaybackWindow {
    std::string name;
    int frames = 0;          // frames in the animation
    int shown = 0;           // invalidations seen during the span
    std::vector<double> periodErrorsMs;
};

struct PlaybackResult {
    bool ok = false;
    std::string error;
    double seconds = 0;          // measured span, wall clock
    double cpuSeconds = 0;       // the whole process over the span
    double uiThreadCpuSeconds = 0;
    std::vector<PlaybackWindow> windows;
    std::vector<double> stopMs;  // every StopAnimation timed, at the span's end and after
};

PlaybackResult RunPlayback(const std::vector<const BenchInput*>& inputs, double seconds);

// Milliseconds the animation waits after a frame of this delay (hundredths of a second).
double NominalWaitMs(unsigned long delay);

}  // namespace bench
