// The parts of a window whose pixels the server has not seen yet.
//
// An animation presents the same rectangle frame after frame, often before the server got
// the last one; areas that touch or overlap are kept as one, and past a handful of areas the
// whole lot becomes their bounding box, so a burst of presents costs a few puts at most.
#pragma once

#include "platform/win32/WinTypes.h"

#include <vector>

namespace plat::display {

class DamageList {
public:
    static constexpr std::size_t kMaxAreas = 8;

    void Add(RECT area);
    bool Empty() const { return areas.empty(); }
    void Clear() { areas.clear(); }
    // The areas, clipped to `bounds`, and none left behind.
    std::vector<RECT> Take(const RECT& bounds);

private:
    std::vector<RECT> areas;
};

}  // namespace plat::display
