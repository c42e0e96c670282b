// Load throughput, input after input: the picture window's LoadFromMemory into a window that
// is already there and into a fresh one, its bare decoder on the window's own single-frame
// streams, and each peer's full decode, all alternated round by round on the same bytes.
#pragma once

#include "bench/BenchInput.h"
#include "bench/BenchOptions.h"
#include "bench/FreshWindowLoad.h"
#include "bench/PictureWindow.h"
#include "bench/Timings.h"

#include <string>
#include <vector>

namespace bench {

inline constexpr const char* kOurs = "animora";
inline constexpr const char* kFresh = "animora-fresh";
inline constexpr const char* kBare = "bare-decoder";

std::string LoadBenchmarkName(const BenchInput& input, const std::string& decoder);

// Runs the rounds of one input; the windows are loaded with it and left empty after.
void RunLoadBenchmarks(const BenchInput& input, PictureWindow& window, FreshWindowLoad& fresh,
                       const BenchOptions& options, Timings& timings);

}  // namespace bench
