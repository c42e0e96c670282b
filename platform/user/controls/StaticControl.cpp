// The static control: painted by its type (SS_TYPEMASK) and transparent to hit testing
// unless it has SS_NOTIFY, so mouse messages over it reach the window beneath, its parent.
//
// The rectangle types fill the client area, the frame types draw a 1-pixel frame and leave
// the inside as it is, in these colours: black for SS_BLACKRECT and SS_BLACKFRAME, the
// desktop colour (COLOR_BACKGROUND) for the gray types, the window colour (COLOR_WINDOW)
// for the white types. The text types fill the background with the brush the parent gives
// in answer to WM_CTLCOLORSTATIC; their text is not drawn yet, nor the icon of SS_ICON.
#include "platform/user/controls/StaticControl.h"

#include "platform/win32/WinGdi.h"
#include "platform/core/RectMath.h"

namespace plat::user {

namespace {

void Frame(HDC dc, const RECT& r, HBRUSH brush)
{
    if (IsEmpty(r)) return;
    const RECT sides[] = {
        {r.left, r.top, r.right, r.top + 1},
        {r.left, r.bottom - 1, r.right, r.bottom},
        {r.left, r.top, r.left + 1, r.bottom},
        {r.right - 1, r.top, r.right, r.bottom},
    };
    for (const RECT& side : sides) FillRect(dc, &side, brush);
}

HBRUSH BackgroundBrush(HWND hWnd, HDC dc)
{
    HWND parent = GetParent(hWnd);
    HBRUSH brush = nullptr;
    if (parent)
        brush = reinterpret_cast<HBRUSH>(
            SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hWnd)));
    if (!brush)
        brush = reinterpret_cast<HBRUSH>(
            DefWindowProcA(hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hWnd)));
    return brush;
}

void Paint(HWND hWnd, HDC dc)
{
    RECT client;
    GetClientRect(hWnd, &client);
    const DWORD type = static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE)) & SS_TYPEMASK;
    switch (type) {
    case SS_BLACKRECT: FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); break;
    case SS_GRAYRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_BACKGROUND)); break;
    case SS_WHITERECT: FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_BLACKFRAME: Frame(dc, client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); break;
    case SS_GRAYFRAME: Frame(dc, client, GetSysColorBrush(COLOR_BACKGROUND)); break;
    case SS_WHITEFRAME: Frame(dc, client, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_ICON: break;
    default:
        if (HBRUSH brush = BackgroundBrush(hWnd, dc)) FillRect(dc, &client, brush);
        break;
    }
}

}  // namespace

LRESULT CALLBACK StaticWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        if (GetWindowLongA(hWnd, GWL_STYLE) & SS_NOTIFY) return HTCLIENT;
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        // WM_PAINT draws everything; erasing first would only flicker.
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hWnd, &paint);
        if (!dc) return 0;
        Paint(hWnd, dc);
        EndPaint(hWnd, &paint);
        return 0;
    }
    case WM_SETTEXT:
    case WM_ENABLE: {
        LRESULT result = DefWindowProcA(hWnd, message, wParam, lParam);
        InvalidateRect(hWnd, nullptr, TRUE);
        return message == WM_SETTEXT ? result : 0;
    }
    default: return DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

}  // namespace plat::user
