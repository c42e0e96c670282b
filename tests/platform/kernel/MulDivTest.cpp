#include "platform/win32/win32.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct MulDivCase {
    int number, numerator, denominator, expected;
};

TEST(MulDiv, RoundsHalvesAwayFromZeroAndReportsOverflow)
{
    const MulDivCase cases[] = {
        {1000, 96, 2540, 38},  // 37.795...: HIMETRIC to pixels at 96 dpi
        {2540, 96, 2540, 96},
        {0, 96, 2540, 0},
        {5, 1, 2, 3},  // 2.5 goes up
        {-5, 1, 2, -3},  // -2.5 goes down
        {5, -1, 2, -3},
        {-5, -1, -2, -3},
        {7, 1, 4, 2},  // 1.75
        {5, 1, 4, 1},  // 1.25
        {-7, 1, 4, -2},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the 64-bit product does not overflow
        {INT_MIN, 1, 1, INT_MIN},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {INT_MAX, 2, 1, -1},  // result beyond 32 bits
        {INT_MIN, -1, 1, -1},
        {INT_MIN, 2, 1, -1},
        {1, 1, 0, -1},  // no denominator
        {0, 0, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << "MulDiv(" << c.number << ", " << c.numerator << ", " << c.denominator << ")";
}

}  // namespace
