// Collects what Google Benchmark measured, by benchmark name, for the summary tables.
//
// Every benchmark runs several repetitions and reports only aggregates; the summary uses
// the "min" aggregate, the best repetition, since other processes on the machine can only
// ever make a repetition slower.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>

namespace bench {

struct Timing {
    double nanoseconds = 0;  // real time per iteration
    std::string error;       // set when the benchmark gave up
};

class Timings : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;

    std::optional<Timing> Find(const std::string& name) const;
    // Nanoseconds per iteration; empty when the benchmark did not run or failed.
    std::optional<double> Nanoseconds(const std::string& name) const;
    std::size_t Count() const { return timings.size(); }

private:
    std::map<std::string, Timing> timings;
};

// The statistic the summary reads.
double BestOf(const std::vector<double>& values);

}  // namespace bench
