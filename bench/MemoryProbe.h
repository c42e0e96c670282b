// Memory held after a load, measured in a process of its own for each decoder and input, so
// that the peak resident set of one decode is not hidden under an earlier one's.
//
// The parent hands the bytes over in an anonymous memory file and reads one line of figures
// back. The child sets its baseline after reading the bytes and warming the decoder up on a
// tiny animation (first-use allocations are not what a load holds), then loads, frees the
// caller's block, and reports.
#pragma once

#include "bench/BenchInput.h"

#include <cstdint>
#include <string>

namespace bench {

struct MemoryFigures {
    bool ok = false;
    std::string error;
    int frames = 0;
    // What the decoder's own structures say they hold: for the picture window, the pictures'
    // image bytes plus the surface's pixels.
    std::int64_t accounted = 0;
    std::int64_t pictureBytes = 0;
    std::int64_t surfaceBytes = 0;
    // Heap bytes in use (malloc's count, mapped chunks included), after minus before.
    std::int64_t heap = 0;
    // Resident set: its peak during the load and what is left after, above the baseline.
    std::int64_t peakRss = 0;
    std::int64_t rss = 0;
};

inline constexpr const char* kMemoryProbeFlag = "--memory-probe";

// Runs a child of this program for the decoder ("animora" or a peer's name).
MemoryFigures ProbeMemory(const BenchInput& input, const std::string& decoder);

// The child's side: argv is this program's command line, starting with kMemoryProbeFlag.
int RunMemoryProbe(int argc, char** argv);

}  // namespace bench
