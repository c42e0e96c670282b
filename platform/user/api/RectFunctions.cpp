// The rectangle helpers. A rectangle holds its left and top edges but not its right and
// bottom ones; one with no area is empty (see platform/core/RectMath.h).
#include "platform/win32/WinUser.h"
#include "platform/core/RectMath.h"

BOOL WINAPI PtInRect(const RECT* lprc, POINT pt)
{
    if (!lprc) return FALSE;
    return plat::Contains(*lprc, pt) ? TRUE : FALSE;
}

BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom)
{
    if (!lprc) return FALSE;
    *lprc = RECT{xLeft, yTop, xRight, yBottom};
    return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT lprc)
{
    if (!lprc) return FALSE;
    *lprc = RECT{0, 0, 0, 0};
    return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT* lprc) { return !lprc || plat::IsEmpty(*lprc) ? TRUE : FALSE; }

BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2)
{
    if (!lprcDst || !lprcSrc1 || !lprcSrc2) return FALSE;
    // An empty source leaves nothing in common, so the result is empty as well.
    *lprcDst = plat::Intersect(*lprcSrc1, *lprcSrc2);
    return plat::IsEmpty(*lprcDst) ? FALSE : TRUE;
}

BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2)
{
    if (!lprcDst || !lprcSrc1 || !lprcSrc2) return FALSE;
    *lprcDst = plat::Union(*lprcSrc1, *lprcSrc2);
    return plat::IsEmpty(*lprcDst) ? FALSE : TRUE;
}

BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy)
{
    if (!lprc) return FALSE;
    *lprc = plat::Offset(*lprc, dx, dy);
    return TRUE;
}

BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy)
{
    if (!lprc) return FALSE;
    lprc->left -= dx;
    lprc->right += dx;
    lprc->top -= dy;
    lprc->bottom += dy;
    return TRUE;
}
