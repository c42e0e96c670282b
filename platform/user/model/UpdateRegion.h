// A window's update region, kept as its bounding rectangle, and the erase flag.
//
// Repainting a little more than was invalidated is always correct, so the bounding
// rectangle serves: a union grows it, and a validation shrinks it only when what stays
// invalid is itself a rectangle.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/core/RectMath.h"

namespace plat::user {

class UpdateRegion {
public:
    bool Empty() const { return IsEmpty(bounds); }
    const RECT& Bounds() const { return bounds; }
    bool ErasePending() const { return erase; }

    // Adds the part of `area` inside `limit`; true when anything was added.
    bool Add(const RECT& area, const RECT& limit, bool eraseToo);
    // Takes the area out; the region becomes empty when nothing remains.
    void Subtract(const RECT& area);
    void Clear();
    void ClearErase() { erase = false; }
    // Keeps only what lies inside `limit` (after the window shrank).
    void ClipTo(const RECT& limit);

private:
    RECT bounds{0, 0, 0, 0};
    bool erase = false;
};

}  // namespace plat::user
