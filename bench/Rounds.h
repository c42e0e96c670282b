// The timing loop every comparison shares: each contender (a decoder, a loop, a way of
// loading) runs once per round, one after the other on the same bytes, for as many rounds as
// asked. A run repeats the contender's work for about the run time, fixed once per contender
// beforehand, so every round of it does the same work.
//
// The contender that starts a round moves on by one each round, so none is always first
// after another's cache-cold start.
#pragma once

#include "bench/BenchOptions.h"
#include "bench/Timings.h"

#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Contender {
    std::string name;
    // One iteration of the work; false when it failed, which ends the contender's rounds.
    std::function<bool()> once;
    std::string failure;  // what to report then
    // Run after each of its runs, outside the time (giving back what the run left behind).
    std::function<void()> after{};
    // Sets up, outside the time, what at most `wanted` iterations will use, and says how many
    // it set up (0 when it could not). A run then goes in batches of that many, `after`
    // following each batch. Absent: the whole run is one batch.
    std::function<long(long wanted)> prepare{};
};

// Records every contender's times under its name.
void RunRounds(const std::vector<Contender>& contenders, const BenchOptions& options, Timings& timings);

}  // namespace bench
