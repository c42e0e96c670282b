// What the rounds measured, by name ("load/photo/giflib"): one time per round, in round order,
// so that two decoders' times of the same round can be set against each other.
#pragma once

#include "bench/Statistics.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Samples {
    std::vector<double> nanoseconds;  // per iteration, one entry per round
    std::string error;                // set when the decoder failed; then there are none
};

class Timings {
public:
    void Record(const std::string& name, Samples samples) { timings[name] = std::move(samples); }

    const Samples* Find(const std::string& name) const;
    // Empty when it did not run or failed.
    std::optional<Spread> Of(const std::string& name) const;
    // The median over the rounds of `numerator`'s time over `denominator`'s, round by round,
    // with its spread; empty when either is missing.
    std::optional<Spread> Ratio(const std::string& numerator, const std::string& denominator) const;
    bool Failed(const std::string& name) const;
    std::size_t Count() const { return timings.size(); }

private:
    std::map<std::string, Samples> timings;
};

}  // namespace bench
