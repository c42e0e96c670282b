// Which part of a row a present sends: from the first differing pixel to past the last.
#include "platform/display/x11/ChangedSpan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plat::display::FindChangedSpan;

// Every length around the comparison's block size, and every pair of changed pixels in it:
// the span is exactly theirs, whichever block or tail each falls in.
TEST(ChangedSpan, IsFromTheFirstDifferingPixelToPastTheLast)
{
    for (int length = 0; length <= 35; ++length) {
        const std::vector<std::uint32_t> copy(static_cast<std::size_t>(length), 0x00336699u);
        EXPECT_EQ(FindChangedSpan(copy.data(), copy.data(), length).first, length) << "equal rows, length " << length;
        EXPECT_EQ(FindChangedSpan(copy.data(), copy.data(), length).last, length) << "equal rows, length " << length;
        for (int first = 0; first < length; ++first)
            for (int last = first; last < length; ++last) {
                std::vector<std::uint32_t> row = copy;
                row[static_cast<std::size_t>(first)] ^= 0x00010000u;
                row[static_cast<std::size_t>(last)] ^= 0x00000001u;
                const auto span = FindChangedSpan(row.data(), copy.data(), length);
                EXPECT_EQ(span.first, first) << "length " << length << ", pixels " << first << " and " << last;
                EXPECT_EQ(span.last, last + 1) << "length " << length << ", pixels " << first << " and " << last;
            }
    }
}

}  // namespace
