/*
 * Sorts, pairs and fits plain lists of doubles for the benchmark summary. The median and both
 * quartiles go through the same interpolating quantile, and every function answers short or empty
 * input with zeros or an empty list, so callers need no check beforehand.
 */
#include "bench/Statistics.h"

#include <algorithm>
#include <cmath>

namespace bench {

double Median(std::vector<double> values) { return Quantile(std::move(values), 0.5); }

double Quantile(std::vector<double> values, double q)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // With 1, 2, 3 and 10 and q = 0.25, the position is 0.25 * 3 = 0.75, which gives 1 + (2 - 1) *
    // 0.75 = 1.75.
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    // At q = 1 there is no next rank, so the last value stands in for it.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    const double part = at - static_cast<double>(below);
    return values[below] + (values[above] - values[below]) * part;
}

Spread SpreadOf(const std::vector<double>& values)
{
    Spread s;
    if (values.empty()) return s;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    s.low = *low;
    s.high = *high;
    s.median = Median(values);
    s.q1 = Quantile(values, 0.25);
    s.q3 = Quantile(values, 0.75);
    s.count = static_cast<int>(values.size());
    return s;
}

std::vector<double> Ratios(const std::vector<double>& numerators, const std::vector<double>& denominators)
{
    std::vector<double> ratios;
    const std::size_t n = std::min(numerators.size(), denominators.size());
    for (std::size_t i = 0; i < n; ++i)
        if (denominators[i] > 0) ratios.push_back(numerators[i] / denominators[i]);
    return ratios;
}

LineFit FitLine(const std::vector<double>& x, const std::vector<double>& y)
{
    LineFit fit;
    const std::size_t n = std::min(x.size(), y.size());
    if (n < 2) return fit;
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < n; ++i) mx += x[i], my += y[i];
    mx /= static_cast<double>(n);
    my /= static_cast<double>(n);
    double sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    // Equal x values leave no spread to divide by.
    if (sxx <= 0) return fit;
    fit.slope = sxy / sxx;
    fit.intercept = my - fit.slope * mx;
    fit.ok = true;
    return fit;
}

}  // namespace bench
