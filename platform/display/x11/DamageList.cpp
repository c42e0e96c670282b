/*
 * Gathers changed rectangles and hands them out once. Add folds in each stored area that the new
 * one touches, so no two stored areas touch afterwards; Take returns them cut to the bounds and
 * empties the list, including what lay outside.
 */
#include "platform/display/x11/DamageList.h"

#include "platform/core/RectMath.h"

#include <algorithm>

namespace plat::display {

namespace {

bool TouchOrOverlap(const RECT& a, const RECT& b)
{
    // Shared edges count: side by side, 0..10 and 10..20 merge into 0..20.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

void DamageList::Add(RECT area)
{
    if (IsEmpty(area)) return;
    // A merged area may now reach others it did not before: look again until none does.
    for (auto it = areas.begin(); it != areas.end();) {
        if (TouchOrOverlap(*it, area)) {
            area = Union(area, *it);
            areas.erase(it);
            it = areas.begin();
        } else {
            ++it;
        }
    }
    areas.push_back(area);
    // Past the limit, one rectangle around everything replaces the list, at the price of extra
    // area.
    if (areas.size() > kMaxAreas) {
        RECT all = areas.front();
        for (const RECT& r : areas) all = Union(all, r);
        areas.assign(1, all);
    }
}

std::vector<RECT> DamageList::Take(const RECT& bounds)
{
    std::vector<RECT> taken;
    taken.reserve(areas.size());
    for (const RECT& r : areas) {
        const RECT part = Intersect(r, bounds);
        if (!IsEmpty(part)) taken.push_back(part);
    }
    areas.clear();
    return taken;
}

}  // namespace plat::display
