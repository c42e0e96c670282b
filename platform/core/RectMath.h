// Rectangle arithmetic for every layer: size, emptiness, intersection, union, offset and
// hit testing.
//
// A rectangle holds its left and top edges but not its right and bottom ones, so a
// rectangle whose right edge is not past its left one (or bottom past top) has no area: it
// is empty. Intersect and Union hand back {0, 0, 0, 0} when the result has no area, as
// IntersectRect and UnionRect do.
//
// The functions take any struct with the fields left, top, right and bottom: RECT, and GDI's
// 64-bit Box (platform/gdi/Raster.h), which holds sums that would overflow a LONG.
#pragma once

#include "platform/win32/WinTypes.h"

#include <algorithm>

namespace plat {

template <class R>
concept RectLike = requires(const R& r) {
    r.left;
    r.top;
    r.right;
    r.bottom;
};

template <RectLike R>
constexpr bool IsEmpty(const R& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Never negative: an upside-down rectangle is 0 wide.
template <RectLike R>
constexpr auto Width(const R& r)
{
    return r.right > r.left ? r.right - r.left : decltype(r.right - r.left){0};
}

template <RectLike R>
constexpr auto Height(const R& r)
{
    return r.bottom > r.top ? r.bottom - r.top : decltype(r.bottom - r.top){0};
}

// What lies in both; {0, 0, 0, 0} when nothing does.
template <RectLike R>
constexpr R Intersect(const R& a, const R& b)
{
    const R r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
    return IsEmpty(r) ? R{0, 0, 0, 0} : r;
}

// The smallest rectangle around both. An empty rectangle adds nothing; two give {0, 0, 0, 0}.
template <RectLike R>
constexpr R Union(const R& a, const R& b)
{
    if (IsEmpty(a)) return IsEmpty(b) ? R{0, 0, 0, 0} : b;
    if (IsEmpty(b)) return a;
    return R{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
             std::max(a.bottom, b.bottom)};
}

template <RectLike R>
constexpr R Offset(const R& r, decltype(R::left) dx, decltype(R::top) dy)
{
    return R{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

constexpr RECT Offset(const RECT& r, POINT by) { return Offset(r, by.x, by.y); }

// True when the point is one of the rectangle's pixels (its right and bottom edges are not).
template <RectLike R>
constexpr bool Contains(const R& r, decltype(R::left) x, decltype(R::top) y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

constexpr bool Contains(const RECT& r, POINT p) { return Contains(r, p.x, p.y); }

// True when every pixel of `inner` is one of `outer`'s; an empty rectangle lies in any.
template <RectLike R>
constexpr bool Encloses(const R& outer, const R& inner)
{
    return IsEmpty(inner) || (inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
                              inner.bottom <= outer.bottom);
}

// The rectangle of this size with its top-left corner at `origin`.
constexpr RECT RectAt(POINT origin, LONG width, LONG height)
{
    return RECT{origin.x, origin.y, origin.x + width, origin.y + height};
}

}  // namespace plat
