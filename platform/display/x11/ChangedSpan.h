// The part of a row of pixels that differs from the copy the server was sent: from the
// first differing pixel to just past the last. A frame's changed rows often differ far from
// their ends, where a pixel-by-pixel scan from both ends cost more than the rest of a
// present; eight pixels are compared at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat::display {

struct ChangedSpan {
    std::ptrdiff_t first = 0;
    std::ptrdiff_t last = 0;  // past the last differing pixel; first == last: equal rows
};

ChangedSpan FindChangedSpan(const std::uint32_t* from, const std::uint32_t* to, std::ptrdiff_t count);

}  // namespace plat::display
