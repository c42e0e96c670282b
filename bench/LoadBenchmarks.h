// Load throughput: the picture window's LoadFromMemory, its bare decoder on the window's own
// single-frame streams, and each peer's full decode, input after input.
#pragma once

#include "bench/BenchInput.h"
#include "bench/BenchOptions.h"
#include "bench/PictureWindow.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace bench {

inline constexpr const char* kOurs = "animora";
inline constexpr const char* kBare = "bare-decoder";

std::string LoadBenchmarkName(const BenchInput& input, const std::string& decoder);

// The inputs and the window must outlive the benchmark run.
void RegisterLoadBenchmarks(const std::vector<BenchInput>& inputs, PictureWindow& window, const BenchOptions& options);

// The repetition settings every benchmark of the suite shares.
void ApplyOptions(benchmark::internal::Benchmark* benchmark, const BenchOptions& options);

}  // namespace bench
