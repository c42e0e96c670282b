#include "bench/Timings.h"

#include <algorithm>
#include <cstdio>

namespace bench {

double BestOf(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

bool Timings::ReportContext(const Context&) { return true; }

void Timings::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        const std::string& name = run.run_name.function_name;
        if (run.error_occurred) {
            // Every repetition reports the same failure; saying it once is enough.
            if (timings[name].error.empty())
                std::fprintf(stderr, "\n  %s: %s\n", name.c_str(), run.error_message.c_str());
            timings[name].error = run.error_message;
            continue;
        }
        // With a single repetition there are no aggregates, only the run itself.
        const bool best = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
        const bool only = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        if (!best && !only) continue;
        double scale = 1;
        switch (run.time_unit) {
        case benchmark::kNanosecond: scale = 1; break;
        case benchmark::kMicrosecond: scale = 1e3; break;
        case benchmark::kMillisecond: scale = 1e6; break;
        case benchmark::kSecond: scale = 1e9; break;
        }
        timings[name].nanoseconds = run.GetAdjustedRealTime() * scale;
        std::fputc('.', stderr);
    }
    std::fflush(stderr);
}

std::optional<Timing> Timings::Find(const std::string& name) const
{
    auto found = timings.find(name);
    if (found == timings.end()) return std::nullopt;
    return found->second;
}

std::optional<double> Timings::Nanoseconds(const std::string& name) const
{
    auto timing = Find(name);
    if (!timing || !timing->error.empty() || timing->nanoseconds <= 0) return std::nullopt;
    return timing->nanoseconds;
}

}  // namespace bench
