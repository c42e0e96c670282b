// The timing loop: every contender once a round, the first of a round moving on each round,
// one time per round for each, and a contender that fails leaves the rounds with its message
// and no times, while the others go on.
#include "bench/Rounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bench::BenchOptions;
using bench::Contender;
using bench::RunRounds;
using bench::Timings;

BenchOptions Quick(int rounds)
{
    BenchOptions o;
    o.rounds = rounds;
    o.runTime = 1e-5;  // a few iterations a run
    return o;
}

TEST(BenchRounds, EveryContenderRunsOnceARoundAndTheFirstMovesOn)
{
    std::vector<std::string> order;
    std::string last;
    auto contender = [&](const std::string& name) {
        return Contender{name,
                         [&, name] {
                             // A run is many iterations of one contender; record where a run starts.
                             if (last != name) order.push_back(name);
                             last = name;
                             return true;
                         },
                         "failed"};
    };
    const std::vector<Contender> contenders{contender("a"), contender("b"), contender("c")};
    Timings timings;
    RunRounds(contenders, Quick(4), timings);

    // After the calibration, which runs each contender on its own, come the rounds.
    ASSERT_GE(order.size(), 12u);
    const std::vector<std::string> rounds(order.end() - 12, order.end());
    EXPECT_EQ(rounds, (std::vector<std::string>{"a", "b", "c", "b", "c", "a", "c", "a", "b", "a", "b", "c"}));
    for (const char* name : {"a", "b", "c"}) {
        ASSERT_NE(timings.Find(name), nullptr);
        EXPECT_EQ(timings.Find(name)->nanoseconds.size(), 4u) << name;
        EXPECT_TRUE(timings.Of(name).has_value());
    }
}

TEST(BenchRounds, AFailureEndsOnlyThatContendersRounds)
{
    // Every contender is calibrated before the first round, in order, so once the last one
    // has run the rounds have begun.
    bool roundsBegun = false;
    const std::vector<Contender> contenders{
        {"works", [] { return true; }, "never"},
        {"breaks", [&] { return !roundsBegun; }, "it broke"},
        {"never", [&] { return roundsBegun = true, false; }, "never worked"},
    };
    Timings timings;
    RunRounds(contenders, Quick(3), timings);

    EXPECT_EQ(timings.Find("works")->nanoseconds.size(), 3u);
    for (const char* name : {"breaks", "never"}) {
        EXPECT_TRUE(timings.Failed(name)) << name;
        EXPECT_TRUE(timings.Find(name)->nanoseconds.empty()) << name;
        EXPECT_FALSE(timings.Of(name).has_value()) << name;
        EXPECT_FALSE(timings.Ratio("works", name).has_value()) << name;
    }
    EXPECT_EQ(timings.Find("never")->error, "never worked");
}

TEST(BenchRounds, RatiosAreTakenWithinEachRound)
{
    Timings timings;
    timings.Record("giflib", {{300, 600, 330}, ""});
    timings.Record("ours", {{100, 300, 110}, ""});
    const auto ratio = timings.Ratio("giflib", "ours");
    ASSERT_TRUE(ratio.has_value());
    EXPECT_DOUBLE_EQ(ratio->median, 3);
    EXPECT_DOUBLE_EQ(ratio->low, 2);
    EXPECT_DOUBLE_EQ(ratio->high, 3);
    EXPECT_FALSE(timings.Ratio("giflib", "missing").has_value());
}

}  // namespace
