// n × numerator / denominator through a 64-bit product, rounded to the nearest integer,
// halves away from zero; -1 when the denominator is 0 or the result leaves 32 bits.
#include "platform/win32/WinKernel.h"

#include <cstdint>
#include <limits>

int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0) return -1;
    // Magnitudes as 64-bit values: |INT_MIN × INT_MIN| = 2^62 still fits.
    std::int64_t product = static_cast<std::int64_t>(nNumber) * nNumerator;
    std::int64_t divisor = nDenominator;
    bool negative = (product < 0) != (divisor < 0);
    std::uint64_t magnitude = product < 0 ? static_cast<std::uint64_t>(-product) : static_cast<std::uint64_t>(product);
    std::uint64_t by = divisor < 0 ? static_cast<std::uint64_t>(-divisor) : static_cast<std::uint64_t>(divisor);

    std::uint64_t quotient = magnitude / by;
    if ((magnitude % by) * 2 >= by) ++quotient;

    constexpr std::uint64_t maxPositive = std::numeric_limits<int>::max();
    if (!negative && quotient > maxPositive) return -1;
    if (negative && quotient > maxPositive + 1) return -1;
    return negative ? static_cast<int>(-static_cast<std::int64_t>(quotient)) : static_cast<int>(quotient);
}
