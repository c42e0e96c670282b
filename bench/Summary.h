// The tables and the target lines printed at the end of a run.
#pragma once

#include "bench/BenchInput.h"
#include "bench/MemoryProbe.h"
#include "bench/Peer.h"
#include "bench/Playback.h"
#include "bench/ProgramUnderX.h"
#include "bench/Timings.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct RunResults {
    std::vector<BenchInput> inputs;
    std::vector<std::string> peerNames;
    std::vector<const BenchInput*> renderInputs;
    const Timings* timings = nullptr;
    // By input name, then by decoder name ("animora" or a peer's).
    std::map<std::string, std::map<std::string, MemoryFigures>> memory;
    std::optional<PlaybackResult> playback;
    std::optional<ProgramUnderXResult> programUnderX;
};

// Prints every table and one line per target; returns false when the run is broken (one of
// our own measurements could not be taken), never because a target was missed.
bool PrintSummary(const RunResults& results);

}  // namespace bench
