/*
 * Looks up samples by name and reduces them to spreads, with an empty result wherever there is
 * nothing usable to reduce.
 */
#include "bench/Timings.h"

namespace bench {

const Samples* Timings::Find(const std::string& name) const
{
    auto found = timings.find(name);
    return found == timings.end() ? nullptr : &found->second;
}

std::optional<Spread> Timings::Of(const std::string& name) const
{
    const Samples* s = Find(name);
    if (!s || !s->error.empty() || s->nanoseconds.empty()) return std::nullopt;
    return SpreadOf(s->nanoseconds);
}

std::optional<Spread> Timings::Ratio(const std::string& numerator, const std::string& denominator) const
{
    // Of has ruled out unknown, failed and empty samples, so neither Find below returns null.
    if (!Of(numerator) || !Of(denominator)) return std::nullopt;
    const std::vector<double> ratios = Ratios(Find(numerator)->nanoseconds, Find(denominator)->nanoseconds);
    if (ratios.empty()) return std::nullopt;
    return SpreadOf(ratios);
}

bool Timings::Failed(const std::string& name) const
{
    const Samples* s = Find(name);
    // A name never recorded is not a failure: this returns false while Of is empty.
    return s && !s->error.empty();
}

}  // namespace bench
