#include "platform/user/model/NonClientLayout.h"

#include "platform/user/model/WindowTree.h"

#include <algorithm>

namespace plat::user {

NonClientInsets NonClientFor(DWORD style, DWORD exStyle, bool child)
{
    NonClientInsets insets;
    if (child) return insets;
    int frame = 0;
    if ((style & (WS_DLGFRAME | WS_THICKFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)) {
        frame = kFrameWidth;
    } else if (style & WS_BORDER) {
        frame = kBorderWidth;
    }
    insets.left = insets.right = insets.bottom = insets.top = frame;
    if ((style & WS_CAPTION) == WS_CAPTION) {
        insets.caption = kCaptionHeight;
        insets.top += kCaptionHeight;
    }
    return insets;
}

LRESULT HitTestNonClientLocked(const Window& window, POINT p)
{
    const RECT r = ScreenRectLocked(window);
    if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) return HTNOWHERE;
    const POINT client = ClientOriginLocked(window);
    if (p.x >= client.x && p.x < client.x + window.ClientWidth() && p.y >= client.y &&
        p.y < client.y + window.ClientHeight())
        return HTCLIENT;
    const LONG captionTop = r.top + window.insets.top - window.insets.caption;
    if (window.insets.caption > 0 && p.y >= captionTop && p.y < captionTop + window.insets.caption &&
        p.x >= r.left + window.insets.left && p.x < r.right - window.insets.right)
        return HTCAPTION;
    return HTBORDER;
}

void PaintNonClient(const Window& window, gdi::PixelBuffer& patch, POINT patchOrigin)
{
    const NonClientInsets& in = window.insets;
    if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0) return;

    auto fill = [&](RECT area, std::uint32_t pixel) {
        area.left = std::max<LONG>(area.left - patchOrigin.x, 0);
        area.top = std::max<LONG>(area.top - patchOrigin.y, 0);
        area.right = std::min<LONG>(area.right - patchOrigin.x, patch.Width());
        area.bottom = std::min<LONG>(area.bottom - patchOrigin.y, patch.Height());
        for (LONG y = area.top; y < area.bottom; ++y)
            std::fill(patch.Row(y) + area.left, patch.Row(y) + std::max(area.left, area.right), pixel);
    };
    const int w = window.Width(), h = window.Height();
    fill(RECT{0, 0, w, h}, gdi::PixelFromColorRef(GetSysColor(COLOR_BTNFACE)));
    if (in.caption > 0) {
        const int top = in.top - in.caption;
        fill(RECT{in.left, top, w - in.right, top + in.caption},
             gdi::PixelFromColorRef(GetSysColor(COLOR_ACTIVECAPTION)));
    }
}

}  // namespace plat::user
