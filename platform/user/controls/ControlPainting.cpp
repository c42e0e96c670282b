/*
 * Draws the outlines, two-tone edges, dotted marks and text of controls straight into the DC the
 * caller passes. Rectangles are half-open, with right and bottom one past the last pixel, so the
 * far sides lie at right - 1 and bottom - 1. The brushes come from GetSysColorBrush, belong to the
 * system and must not be deleted.
 */
#include "platform/user/controls/ControlPainting.h"

#include <vector>

namespace plat::user {

void FrameInColor(HDC dc, const RECT& r, int colorIndex)
{
    if (r.right <= r.left || r.bottom <= r.top) return;
    HBRUSH brush = GetSysColorBrush(colorIndex);
    const RECT sides[] = {
        {r.left, r.top, r.right, r.top + 1},
        {r.left, r.bottom - 1, r.right, r.bottom},
        {r.left, r.top, r.left + 1, r.bottom},
        {r.right - 1, r.top, r.right, r.bottom},
    };
    for (const RECT& side : sides) FillRect(dc, &side, brush);
}

void Edge(HDC dc, const RECT& r, int lightIndex, int darkIndex)
{
    if (r.right <= r.left || r.bottom <= r.top) return;
    HBRUSH light = GetSysColorBrush(lightIndex);
    HBRUSH dark = GetSysColorBrush(darkIndex);
    // The light sides stop one pixel short, which gives the top-right and bottom-left corners to
    // the dark sides. For {0, 0, 10, 10} the top covers x 0 to 8 and the right side covers x 9
    // over the full height.
    const RECT top{r.left, r.top, r.right - 1, r.top + 1};
    const RECT left{r.left, r.top, r.left + 1, r.bottom - 1};
    const RECT bottom{r.left, r.bottom - 1, r.right, r.bottom};
    const RECT right{r.right - 1, r.top, r.right, r.bottom};
    FillRect(dc, &top, light);
    FillRect(dc, &left, light);
    FillRect(dc, &bottom, dark);
    FillRect(dc, &right, dark);
}

void FocusRectangle(HDC dc, const RECT& r)
{
    // Every other pixel, so the mark shows on any face.
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    for (LONG x = r.left; x < r.right; x += 2) {
        SetPixel(dc, x, r.top, ink);
        SetPixel(dc, x, r.bottom - 1, ink);
    }
    for (LONG y = r.top; y < r.bottom; y += 2) {
        SetPixel(dc, r.left, y, ink);
        SetPixel(dc, r.right - 1, y, ink);
    }
}

int ControlText(HWND control, HDC dc, const char* text, RECT r, UINT format, COLORREF color)
{
    auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    HGDIOBJ previous = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    const COLORREF oldColor = color != CLR_INVALID ? SetTextColor(dc, color) : CLR_INVALID;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const int height = DrawTextA(dc, text, -1, &r, format);
    // The DC gets its mode, colour and font back, so one caller can draw several texts in a row.
    SetBkMode(dc, oldMode);
    if (oldColor != CLR_INVALID) SetTextColor(dc, oldColor);
    SelectObject(dc, previous);
    return height;
}

std::string WindowText(HWND control)
{
    const int length = GetWindowTextLengthA(control);
    if (length <= 0) return {};
    // One byte more than the length, for the terminating null that GetWindowTextA writes.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    GetWindowTextA(control, buffer.data(), length + 1);
    return std::string(buffer.data());
}

}  // namespace plat::user
