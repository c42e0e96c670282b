// Memory of one load, measured in a process of its own for each decoder and input, so that
// the peak of one decode is not hidden under an earlier one's, and so that the wrapping of the
// allocation functions that finds the peak (probe/HeapCounter.h) costs the timed runs nothing:
// the probe is a program of its own, animora-bench-probe, beside this one.
//
// The parent hands the bytes over in an anonymous memory file and reads one line of figures
// back. The child sets its baseline after reading the bytes, making the caller's block and
// warming the decoder up on a tiny animation (first-use allocations are not what a load
// holds), then loads and reports.
#pragma once

#include "bench/BenchInput.h"
#include "bench/MemoryFigures.h"

#include <string>

namespace bench {

inline constexpr const char* kProbeProgram = "animora-bench-probe";

// Runs the probe for the decoder ("animora" or a peer's name).
MemoryFigures ProbeMemory(const BenchInput& input, const std::string& decoder);

}  // namespace bench
