// The figures the benchmark's summary reads off its rounds: medians, quantiles and spreads,
// ratios paired round by round, and the straight line through the per-call render costs.
#include "bench/Statistics.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using bench::FitLine;
using bench::Median;
using bench::Quantile;
using bench::Ratios;
using bench::SpreadOf;

TEST(BenchStatistics, MedianAndQuantilesDoNotDependOnTheOrder)
{
    struct Case {
        std::vector<double> values;
        double median, q1, q3;
    };
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{5}, 5, 5, 5},
        {{3, 1}, 2, 1.5, 2.5},
        {{9, 1, 5}, 5, 3, 7},
        {{4, 1, 3, 2}, 2.5, 1.75, 3.25},
        {{10, 1, 1, 1, 1}, 1, 1, 1},  // one slow round does not move the median
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Median(c.values), c.median) << ::testing::PrintToString(c.values);
        EXPECT_DOUBLE_EQ(Quantile(c.values, 0.25), c.q1) << ::testing::PrintToString(c.values);
        EXPECT_DOUBLE_EQ(Quantile(c.values, 0.75), c.q3) << ::testing::PrintToString(c.values);
    }
    EXPECT_DOUBLE_EQ(Quantile({7, 3, 5}, 0), 3);
    EXPECT_DOUBLE_EQ(Quantile({7, 3, 5}, 1), 7);
    EXPECT_DOUBLE_EQ(Quantile({7, 3, 5}, 2), 7);  // beyond 1 is the largest, not past the end
}

TEST(BenchStatistics, SpreadHoldsTheExtremesAroundTheMedian)
{
    const auto s = SpreadOf({12, 10, 30, 11, 9});
    EXPECT_DOUBLE_EQ(s.median, 11);
    EXPECT_DOUBLE_EQ(s.low, 9);
    EXPECT_DOUBLE_EQ(s.high, 30);
    EXPECT_DOUBLE_EQ(s.q1, 10);
    EXPECT_DOUBLE_EQ(s.q3, 12);
    EXPECT_EQ(s.count, 5);
    EXPECT_EQ(SpreadOf({}).count, 0);
}

TEST(BenchStatistics, RatiosPairTheSameRoundsAndSkipEmptyDenominators)
{
    EXPECT_EQ(Ratios({10, 20, 30}, {2, 4, 5}), (std::vector<double>{5, 5, 6}));
    // Rounds past the shorter list, and a round with nothing to divide by, are left out.
    EXPECT_EQ(Ratios({10, 20, 30}, {2, 0}), (std::vector<double>{5}));
    EXPECT_TRUE(Ratios({}, {1}).empty());
    // The median of per-round ratios is not the ratio of medians: the drift of a round is
    // shared by both decoders of that round.
    const std::vector<double> slow{100, 200, 400}, fast{50, 100, 200};
    EXPECT_DOUBLE_EQ(Median(Ratios(slow, fast)), 2);
}

TEST(BenchStatistics, LineFitRecoversCostPerCallAndPerPixel)
{
    // 150 ns a call and 0.4 ns a pixel, over the sides the render measurement uses.
    std::vector<double> px, ns;
    for (double side : {1, 4, 8, 16, 30, 64}) {
        px.push_back(side * side);
        ns.push_back(150 + 0.4 * side * side);
    }
    const auto fit = FitLine(px, ns);
    ASSERT_TRUE(fit.ok);
    EXPECT_NEAR(fit.intercept, 150, 1e-9);
    EXPECT_NEAR(fit.slope, 0.4, 1e-12);

    EXPECT_FALSE(FitLine({5}, {1}).ok);
    EXPECT_FALSE(FitLine({5, 5, 5}, {1, 2, 3}).ok);  // no spread in x: no slope
}

}  // namespace
