/*
 * Derives the frame, caption and close box from a window's insets, and uses the same rectangles
 * for hit testing and for painting, so a click lands on what is drawn. NonClientFor gives the
 * insets for a style; the other functions read them from the window, so they must be stored there
 * first. Hit testing works from screen coordinates, while painting shifts window coordinates by
 * the patch's origin.
 */
#include "platform/user/model/NonClientLayout.h"

#include "platform/win32/WinGdi.h"
#include "platform/gdi/WindowDc.h"

#include "platform/core/RectMath.h"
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

LRESULT HitTestNonClientLocked(const Window& window, POINT p)
{
    const RECT r = ScreenRectLocked(window);
    if (!Contains(r, p)) return HTNOWHERE;
    if (Contains(RectAt(ClientOriginLocked(window), window.ClientWidth(), window.ClientHeight()), p)) return HTCLIENT;
    // The box lies inside the caption bar, so it is tested before the bar. It is in window
    // coordinates, hence the shift of the point.
    if (Contains(CloseBoxRect(window), POINT{p.x - r.left, p.y - r.top})) return HTCLOSE;
    const NonClientInsets& in = window.insets;
    const LONG captionTop = r.top + in.top - in.caption;
    if (Contains(RECT{r.left + in.left, captionTop, r.right - in.right, captionTop + in.caption}, p)) return HTCAPTION;
    // What is left is frame, and it gets this one code even with WS_THICKFRAME: no sizing codes
    // are given.
    return HTBORDER;
}

namespace {

// The caption's text, from a little inside its left end to the close box.
void PaintCaptionText(const Window& window, const std::shared_ptr<gdi::PixelBuffer>& patch, POINT patchOrigin)
{
    const NonClientInsets& in = window.insets;
    const RECT box = CloseBoxRect(window);
    const int top = in.top - in.caption;
    // The text stops 2 pixels short of the close box, or of the frame when there is no box. A
    // window 200 wide gives 7 to 177 with the box and 7 to 195 without; a very narrow one leaves
    // no room and gets no text.
    RECT text{in.left + 4, top, (box.right > box.left ? box.left : window.Width() - in.right) - 2, top + in.caption};
    if (text.right <= text.left) return;
    // The DC's (0, 0) is the window's top-left corner, wherever the patch starts.
    HDC dc = gdi::CreateWindowDc(patch, POINT{-patchOrigin.x, -patchOrigin.y}, RECT{0, 0, patch->Width(), patch->Height()});
    if (!dc) return;
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, window.text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    gdi::DeleteWindowDc(dc);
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

    // Takes an area in window coordinates, moves it into the patch and cuts it to the patch's
    // size, so the callers below need not care where the patch lies. With the patch at (10, 5),
    // window column 12 is patch column 2.
    auto fill = [&](const RECT& area, std::uint32_t pixel) {
        const RECT part =
            Intersect(Offset(area, -patchOrigin.x, -patchOrigin.y), RECT{0, 0, patch.Width(), patch.Height()});
        for (LONG y = part.top; y < part.bottom; ++y)
            std::fill(patch.Row(y) + part.left, patch.Row(y) + part.right, pixel);
    };
    const int w = window.Width(), h = window.Height();
    // Later fills go over this one, so the order from face to caption to close box matters.
    fill(RECT{0, 0, w, h}, gdi::PixelFromColorRef(GetSysColor(COLOR_BTNFACE)));
    if (in.caption > 0) {
        const int top = in.top - in.caption;
        fill(RECT{in.left, top, w - in.right, top + in.caption},
             gdi::PixelFromColorRef(GetSysColor(COLOR_ACTIVECAPTION)));
        const RECT bar{in.left, top, w - in.right, top + in.caption};
        if (!window.text.empty() && !IsEmpty(Intersect(bar, patchArea))) PaintCaptionText(window, patchPointer, patchOrigin);
    }
    const RECT box = CloseBoxRect(window);
    if (box.right > box.left) {
        fill(box, gdi::PixelFromColorRef(GetSysColor(COLOR_BTNFACE)));
        // A cross two pixels thick, inset by a quarter of the box.
        const std::uint32_t ink = gdi::PixelFromColorRef(GetSysColor(COLOR_BTNTEXT));
        const int side = box.right - box.left, inset = side / 4;
        for (int i = inset; i < side - inset; ++i) {
            for (int thick = 0; thick < 2; ++thick) {
                // For a side of 16 the inset is 4 and i runs from 4 to 11. Counted from the box's
                // left edge, the first row inks columns 4 and 5 for one stroke and 11 and 10 for
                // the other. In the last row the second pixels would be columns 12 and 3, outside
                // the inset square, and the two tests drop them.
                const int x1 = box.left + i + thick, x2 = box.right - 1 - i - thick, y = box.top + i;
                if (x1 < box.right - inset) fill(RECT{x1, y, x1 + 1, y + 1}, ink);
                if (x2 >= box.left + inset) fill(RECT{x2, y, x2 + 1, y + 1}, ink);
            }
        }
    }
}

}  // namespace plat::user
