// The statistics the summary reads off the rounds: the median of a decoder's times with the
// spread around it, ratios taken round by round, and a straight line through cost and size.
//
// Every decoder runs once per round, the rounds one after the other, so a slow spell of the
// machine falls on all of them alike; a ratio of two decoders is taken within each round and
// the median of those is the figure, which a few disturbed rounds do not move.
#pragma once

#include <vector>

namespace bench {

// 0 for no values; the mean of the middle two for an even count.
double Median(std::vector<double> values);

// The q-quantile (0..1) by linear interpolation between the closest ranks; 0 for no values.
double Quantile(std::vector<double> values, double q);

struct Spread {
    double median = 0;
    double low = 0;   // the smallest value
    double high = 0;  // the largest
    double q1 = 0;    // first and third quartiles
    double q3 = 0;
    int count = 0;
};

Spread SpreadOf(const std::vector<double>& values);

// numerators[i] / denominators[i] for every round where both are there and the denominator
// is above 0; rounds beyond the shorter list are left out.
std::vector<double> Ratios(const std::vector<double>& numerators, const std::vector<double>& denominators);

// y = intercept + slope * x by least squares; both 0 with fewer than two distinct x.
struct LineFit {
    double intercept = 0;
    double slope = 0;
    bool ok = false;
};

LineFit FitLine(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace bench
