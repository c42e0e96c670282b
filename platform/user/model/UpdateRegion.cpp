/*
 * Grows, cuts and clips one rectangle of pending paint. The erase flag, once set, stays through
 * further adds until ClearErase runs or the region is cleared.
 */
#include "platform/user/model/UpdateRegion.h"

namespace plat::user {

bool UpdateRegion::Add(const RECT& area, const RECT& limit, bool eraseToo)
{
    const RECT part = Intersect(area, limit);
    if (IsEmpty(part)) return false;
    bounds = Union(bounds, part);
    if (eraseToo) erase = true;
    return true;
}

void UpdateRegion::Subtract(const RECT& area)
{
    if (Empty() || IsEmpty(area)) return;
    const RECT cut = Intersect(bounds, area);
    if (IsEmpty(cut)) return;
    // With bounds 0,0,100,100, validating 0,0,100,30 leaves 0,30,100,100; validating 0,30,100,60
    // would leave two pieces, so nothing changes.
    const bool fullWidth = cut.left == bounds.left && cut.right == bounds.right;
    const bool fullHeight = cut.top == bounds.top && cut.bottom == bounds.bottom;
    if (fullWidth && fullHeight) {
        Clear();
    } else if (fullWidth && cut.top == bounds.top) {
        bounds.top = cut.bottom;
    } else if (fullWidth && cut.bottom == bounds.bottom) {
        bounds.bottom = cut.top;
    } else if (fullHeight && cut.left == bounds.left) {
        bounds.left = cut.right;
    } else if (fullHeight && cut.right == bounds.right) {
        bounds.right = cut.left;
    }
    // Any other cut leaves a shape that is no rectangle: the bounds stay, which over-paints.
}

void UpdateRegion::Clear()
{
    bounds = RECT{0, 0, 0, 0};
    erase = false;
}

void UpdateRegion::ClipTo(const RECT& limit)
{
    bounds = Intersect(bounds, limit);
    // Clear also drops the erase flag; otherwise a later Add without eraseToo would inherit the
    // request.
    if (Empty()) Clear();
}

}  // namespace plat::user
