// Rendering: every frame of an animation drawn into the window's off-screen surface with
// IPicture::Render, as the animation thread draws them, alternated round by round with
//   - plain lookup loops (LookupLoops.h) over the same frames' own indices and palettes into
//     a surface of the same size: opaque, and with 40 % of the pixels transparent;
//   - a memcpy of as many 32-bit pixels between buffers far larger than the last-level cache,
//     so it runs at the speed of memory, for reference;
// and, apart, the cost of one call on frames of a few pixels, where what a call costs before
// its first pixel decides.
#pragma once

#include "bench/BenchInput.h"
#include "bench/BenchOptions.h"
#include "bench/PictureWindow.h"
#include "bench/Timings.h"

#include <string>
#include <vector>

namespace bench {

std::string RenderBenchmarkName(const BenchInput& input);
std::string LoopBenchmarkName(const BenchInput& input, const std::string& loop);
std::string CopyBenchmarkName(const BenchInput& input);

struct RenderRun {
    const BenchInput* input = nullptr;
    bool transparent = false;  // a frame of it has a transparent colour
};

// Loads the input into the window, runs the rounds and leaves the window empty.
RenderRun RunRenderBenchmarks(const BenchInput& input, PictureWindow& window, const BenchOptions& options,
                              Timings& timings);

// The square frames of the per-call measurement, by side.
std::vector<int> RenderCallSides();
std::string RenderCallName(int side);
void RunRenderCallCost(const BenchOptions& options, Timings& timings);

}  // namespace bench
