// The tables and the target lines printed at the end of a run.
#pragma once

#include "bench/BenchInput.h"
#include "bench/MemoryFigures.h"
#include "bench/Playback.h"
#include "bench/ProgramUnderX.h"
#include "bench/RenderBenchmarks.h"
#include "bench/Timings.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct RunResults {
    std::vector<BenchInput> inputs;
    std::vector<std::string> peerNames;
    Timings timings;
    std::vector<RenderRun> renderRuns;
    bool renderCalls = false;  // the per-call render costs were measured
    // By input name, then by decoder name ("animora" or a peer's).
    std::map<std::string, std::map<std::string, MemoryFigures>> memory;
    std::optional<PlaybackResult> playback;
    std::optional<ProgramUnderXResult> programUnderX;
    // What was left out of the run, and why: one line each, printed again at the end.
    std::vector<std::string> notes;
};

// Prints every table and one line per target; returns false when the run is broken (one of
// our own measurements could not be taken), never because a target was missed.
bool PrintSummary(const RunResults& results);

}  // namespace bench
