#include "bench/Rounds.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// Nanoseconds per iteration over `iterations` iterations; negative when one failed.
double TimeRun(const Contender& c, long iterations)
{
    double ns = 0;
    for (long done = 0; done < iterations;) {
        const long batch = c.prepare ? std::min(c.prepare(iterations - done), iterations - done) : iterations - done;
        if (batch <= 0) return -1;
        bool failed = false;
        const auto start = Clock::now();
        for (long i = 0; i < batch && !failed; ++i) failed = !c.once();
        ns += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        if (c.after) c.after();
        if (failed) return -1;
        done += batch;
    }
    return ns / static_cast<double>(iterations);
}

// Iterations that fill about `seconds`: timed on growing batches, since the first iteration
// of all is a warm-up (page faults, first-use allocations) and says little.
long Calibrate(const Contender& c, double seconds)
{
    if (TimeRun(c, 1) < 0) return 0;
    long batch = 1;
    for (;;) {
        const double ns = TimeRun(c, batch);
        if (ns < 0) return 0;
        const double total = ns * static_cast<double>(batch);
        // For 0.1 s and 1 ms an iteration, batches of 1, 4 and 16 fall short of the 25 ms quarter;
        // 64 passes it and gives 100 iterations. The batch cap ends the search for work too quick
        // to fill the time, and the floor of 1 ns avoids dividing by zero.
        if (total >= seconds * 1e9 / 4 || batch >= (1L << 24))
            return std::max(1L, std::lround(seconds * 1e9 / std::max(ns, 1.0)));
        batch *= 4;
    }
}

}  // namespace

void RunRounds(const std::vector<Contender>& contenders, const BenchOptions& options, Timings& timings)
{
    const std::size_t n = contenders.size();
    std::vector<long> iterations(n);
    std::vector<Samples> samples(n);
    for (std::size_t k = 0; k < n; ++k) {
        iterations[k] = Calibrate(contenders[k], options.runTime);
        if (!iterations[k]) samples[k].error = contenders[k].failure;
    }
    for (int round = 0; round < options.rounds; ++round)
        for (std::size_t i = 0; i < n; ++i) {
            // With three contenders, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0.
            const std::size_t k = (static_cast<std::size_t>(round) + i) % n;
            if (!samples[k].error.empty()) continue;
            const double ns = TimeRun(contenders[k], iterations[k]);
            if (ns < 0) {
                samples[k].error = contenders[k].failure;
                // Earlier times are dropped too, so a contender that failed midway reports no
                // partial result.
                samples[k].nanoseconds.clear();
                continue;
            }
            samples[k].nanoseconds.push_back(ns);
        }
    for (std::size_t k = 0; k < n; ++k) timings.Record(contenders[k].name, std::move(samples[k]));
}

}  // namespace bench
