#include "platform/user/model/NonClientLayout.h"

#include "platform/win32/WinGdi.h"
#include "platform/gdi/WindowDc.h"

#include "platform/core/RectMath.h"
#include "platform/user/model/IconObject.h"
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
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole value is compared; a plain
    // nonzero test would give a caption to a window with just a border. With a caption the top
    // inset is 3 + 20 = 23 while the other sides stay 3.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        insets.caption = kCaptionHeight;
        insets.top += kCaptionHeight;
    }
    return insets;
}

RECT CloseBoxRect(const Window& window)
{
    const NonClientInsets& in = window.insets;
    if (in.caption <= 0 || !(window.style & WS_SYSMENU)) return RECT{0, 0, 0, 0};
    // A square two pixels inside the caption bar, at its right end.
    const int side = in.caption - 4;
    // In a window 200 wide with both a frame and a caption, top is 23 - 20 + 2 = 5, right is 200 -
    // 3 - 2 = 195 and side is 16, so the box spans 179 to 195 across and 5 to 21 down.
    const int top = in.top - in.caption + 2;
    const int right = window.Width() - in.right - 2;
    return RECT{right - side, top, right, top + side};
}

namespace {

constexpr int kCaptionIconSize = 16;  // SM_CXSMICON

RECT Inset(const RECT& r, LONG by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// The caption icon's place in the window's own coordinates; empty when the window has none.
RECT CaptionIconRect(const Window& window)
{
    const NonClientInsets& in = window.insets;
    if (in.caption <= 0 || (!window.smallIcon && !window.bigIcon)) return RECT{0, 0, 0, 0};
    const int top = in.top - in.caption + (in.caption - kCaptionIconSize) / 2;
    return RECT{in.left + 2, top, in.left + 2 + kCaptionIconSize, top + kCaptionIconSize};
}

}  // namespace

LRESULT HitTestNonClientLocked(const Window& window, POINT p)
{
    const RECT r = ScreenRectLocked(window);
    if (!Contains(r, p)) return HTNOWHERE;
    if (Contains(RectAt(ClientOriginLocked(window), window.ClientWidth(), window.ClientHeight()), p)) return HTCLIENT;
    const POINT own{p.x - r.left, p.y - r.top};
    if (Contains(CloseBoxRect(window), own)) return HTCLOSE;
    if (Contains(CaptionIconRect(window), own)) return HTSYSMENU;
    const NonClientInsets& in = window.insets;
    const LONG captionTop = r.top + in.top - in.caption;
    if (Contains(RECT{r.left + in.left, captionTop, r.right - in.right, captionTop + in.caption}, p)) return HTCAPTION;
    return HTBORDER;
}

namespace {

// Writes into the patch, which covers the window's own coordinates from `origin`.
class PatchPainter {
public:
    PatchPainter(gdi::PixelBuffer& patch, POINT origin) : patch(patch), origin(origin) {}

    void Fill(const RECT& area, COLORREF colour)
    {
        const std::uint32_t pixel = gdi::PixelFromColorRef(colour);
        const RECT part = Clip(area);
        for (LONG y = part.top; y < part.bottom; ++y)
            std::fill(patch.Row(y) + part.left, patch.Row(y) + part.right, pixel);
    }

    // A raised (or sunken) edge one pixel wide just inside `area`.
    void Edge(const RECT& area, COLORREF topLeft, COLORREF bottomRight)
    {
        Fill(RECT{area.left, area.top, area.right, area.top + 1}, topLeft);
        Fill(RECT{area.left, area.top, area.left + 1, area.bottom}, topLeft);
        Fill(RECT{area.left, area.bottom - 1, area.right, area.bottom}, bottomRight);
        Fill(RECT{area.right - 1, area.top, area.right, area.bottom}, bottomRight);
    }

    // An icon's straight-alpha pixels scaled (nearest) into `area` and blended on.
    void Icon(const IconImage& icon, const RECT& area)
    {
        const int w = Width(area), h = Height(area);
        if (w <= 0 || h <= 0 || icon.width <= 0 || icon.height <= 0) return;
        const RECT part = Clip(area);
        for (LONG y = part.top; y < part.bottom; ++y) {
            const int sy = static_cast<int>((y + origin.y - area.top) * icon.height / h);
            for (LONG x = part.left; x < part.right; ++x) {
                const int sx = static_cast<int>((x + origin.x - area.left) * icon.width / w);
                const std::uint32_t src = icon.argb[static_cast<std::size_t>(sy) * icon.width + sx];
                const std::uint32_t a = src >> 24;
                std::uint32_t& dst = patch.Row(y)[x];
                const auto mix = [&](int shift) {
                    const std::uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
                    return ((s * a + d * (255 - a) + 127) / 255) << shift;
                };
                dst = mix(16) | mix(8) | mix(0);
            }
        }
    }

private:
    RECT Clip(const RECT& area) const
    {
        return Intersect(Offset(area, -origin.x, -origin.y), RECT{0, 0, patch.Width(), patch.Height()});
    }

    gdi::PixelBuffer& patch;
    const POINT origin;
};

// The caption's text, from a little after its icon to the close box.
void PaintCaptionText(const Window& window, const std::shared_ptr<gdi::PixelBuffer>& patch, POINT patchOrigin)
{
    const NonClientInsets& in = window.insets;
    const RECT box = CloseBoxRect(window);
    const RECT icon = CaptionIconRect(window);
    const int top = in.top - in.caption;
    const LONG left = icon.right > icon.left ? icon.right + 3 : in.left + 4;
    RECT text{left, top, (box.right > box.left ? box.left : window.Width() - in.right) - 2, top + in.caption};
    if (text.right <= text.left) return;
    // The DC's (0, 0) is the window's top-left corner, wherever the patch starts.
    HDC dc = gdi::CreateWindowDc(patch, POINT{-patchOrigin.x, -patchOrigin.y}, RECT{0, 0, patch->Width(), patch->Height()});
    if (!dc) return;
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, GetSysColor(window.captionActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, window.text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    gdi::DeleteWindowDc(dc);
}

void PaintCloseBox(const Window& window, PatchPainter& painter)
{
    const RECT box = CloseBoxRect(window);
    if (box.right <= box.left) return;
    const bool pressed = window.closeBoxPressed;
    painter.Fill(box, GetSysColor(COLOR_BTNFACE));
    // A push button's face: raised, or sunken while the press lasts.
    if (pressed) {
        painter.Edge(box, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        painter.Edge(Inset(box, 1), GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DLIGHT));
    } else {
        painter.Edge(box, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        painter.Edge(Inset(box, 1), GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
    // A cross two pixels thick, inset by a quarter of the box, one pixel on when pressed.
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    const int side = box.right - box.left, inset = side / 4, shift = pressed ? 1 : 0;
    for (int i = inset; i < side - inset; ++i) {
        for (int thick = 0; thick < 2; ++thick) {
            const int x1 = box.left + i + thick, x2 = box.right - 1 - i - thick, y = box.top + i;
            if (x1 < box.right - inset) painter.Fill(RECT{x1 + shift, y + shift, x1 + shift + 1, y + shift + 1}, ink);
            if (x2 >= box.left + inset) painter.Fill(RECT{x2 + shift, y + shift, x2 + shift + 1, y + shift + 1}, ink);
        }
    }
}

}  // namespace

void PaintNonClientLocked(const Window& window, const std::shared_ptr<gdi::PixelBuffer>& patchPointer, POINT patchOrigin)
{
    gdi::PixelBuffer& patch = *patchPointer;
    const NonClientInsets& in = window.insets;
    if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0) return;
    // A patch inside the client area, as every animation frame is, has no frame to paint;
    // the caption's text, the dearest part, is drawn only where the patch reaches it.
    const RECT patchArea = RectAt(patchOrigin, patch.Width(), patch.Height());
    const RECT client{in.left, in.top, window.Width() - in.right, window.Height() - in.bottom};
    if (Encloses(client, patchArea)) return;

    PatchPainter painter(patch, patchOrigin);
    const int w = window.Width(), h = window.Height();
    const RECT whole{0, 0, w, h};
    painter.Fill(whole, GetSysColor(COLOR_BTNFACE));
    // A dark outline, and inside it a light edge: one of the two stands out against any
    // desktop, and against a window of the same grey beneath.
    const int frame = std::min({in.left, in.right, in.bottom});
    if (frame >= 1) painter.Edge(whole, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    if (frame >= 2) painter.Edge(Inset(whole, 1), GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    if (in.caption > 0) {
        const int top = in.top - in.caption;
        const RECT bar{in.left, top, w - in.right, top + in.caption};
        painter.Fill(bar, GetSysColor(window.captionActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        if (!IsEmpty(Intersect(bar, patchArea))) {
            const RECT iconArea = CaptionIconRect(window);
            if (!IsEmpty(Intersect(iconArea, patchArea)))
                if (auto icon = IconImageOf(window.smallIcon ? window.smallIcon : window.bigIcon))
                    painter.Icon(*icon, iconArea);
            if (!window.text.empty()) PaintCaptionText(window, patchPointer, patchOrigin);
        }
    }
    PaintCloseBox(window, painter);
}

}  // namespace plat::user
