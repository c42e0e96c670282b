#include "platform/user/model/UpdateRegion.h"

#include <algorithm>

namespace plat::user {

namespace {

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return IsEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

}  // namespace

bool UpdateRegion::Add(const RECT& area, const RECT& limit, bool eraseToo)
{
    RECT part = Intersect(area, limit);
    if (IsEmpty(part)) return false;
    if (Empty()) {
        bounds = part;
    } else {
        bounds = RECT{std::min(bounds.left, part.left), std::min(bounds.top, part.top),
                      std::max(bounds.right, part.right), std::max(bounds.bottom, part.bottom)};
    }
    if (eraseToo) erase = true;
    return true;
}

void UpdateRegion::Subtract(const RECT& area)
{
    if (Empty() || IsEmpty(area)) return;
    RECT cut = Intersect(bounds, area);
    if (IsEmpty(cut)) return;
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
    if (Empty()) Clear();
}

}  // namespace plat::user
