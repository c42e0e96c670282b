#include "platform/display/x11/ChangedSpan.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat::display {

namespace {

constexpr std::ptrdiff_t kBlock = 8;

#if defined(__SSE2__)
bool BlockEqual(const std::uint32_t* a, const std::uint32_t* b)
{
    const __m128i low = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
    const __m128i high = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 4)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 4)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(low, high), _mm_setzero_si128())) == 0xFFFF;
}
#else
bool BlockEqual(const std::uint32_t* a, const std::uint32_t* b) { return std::memcmp(a, b, kBlock * 4) == 0; }
#endif

}  // namespace

ChangedSpan FindChangedSpan(const std::uint32_t* from, const std::uint32_t* to, std::ptrdiff_t count)
{
    std::ptrdiff_t first = 0;
    while (first + kBlock <= count && BlockEqual(from + first, to + first)) first += kBlock;
    while (first < count && from[first] == to[first]) ++first;
    if (first == count) return {count, count};
    // A pixel differs at `first`, so the scan from the right stops after it.
    std::ptrdiff_t last = count;
    while (last - kBlock > first && BlockEqual(from + last - kBlock, to + last - kBlock)) last -= kBlock;
    while (from[last - 1] == to[last - 1]) --last;
    return {first, last};
}

}  // namespace plat::display
