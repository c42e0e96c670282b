// The static control: painted by its type (SS_TYPEMASK) and transparent to hit testing
// unless it has SS_NOTIFY, so mouse messages over it reach the window beneath, its parent.
//
// The rectangle types fill the client area, the frame types draw a 1-pixel frame and leave
// the inside as it is, in these colours: black for SS_BLACKRECT and SS_BLACKFRAME, the
// desktop colour (COLOR_BACKGROUND) for the gray types, the window colour (COLOR_WINDOW)
// for the white types. The text types fill the background with the brush the parent gives
// in answer to WM_CTLCOLORSTATIC and draw their text in the font they were given, in the text
// colour the parent chose: SS_LEFT, SS_CENTER and SS_RIGHT wrap at word breaks, SS_SIMPLE
// and SS_LEFTNOWORDWRAP keep to one line, and '&' marks a mnemonic unless SS_NOPREFIX.
// SS_ICON shows an icon: the one its title names, loaded from the instance that made it (as
// a dialog template names it by number), or the one STM_SETICON gives; the control takes the
// icon's size.
#include "platform/user/controls/StaticControl.h"

#include "platform/win32/WinGdi.h"
#include "platform/core/RectMath.h"
#include "platform/user/controls/ControlPainting.h"

namespace plat::user {

namespace {

constexpr int kFontSlot = 0;
constexpr int kIconSlot = sizeof(LONG_PTR);

DWORD Type(HWND hWnd) { return static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE)) & SS_TYPEMASK; }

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

void PaintText(HWND hWnd, HDC dc, const RECT& client, DWORD type)
{
    HBRUSH brush = BackgroundBrush(hWnd, dc);
    if (brush) FillRect(dc, &client, brush);
    // WM_CTLCOLORSTATIC left the parent's text colour in the DC.
    const COLORREF color = IsWindowEnabled(hWnd) ? CLR_INVALID : GetSysColor(COLOR_GRAYTEXT);
    UINT format = 0;
    switch (type) {
    case SS_CENTER: format = DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: format = DT_LEFT | DT_SINGLELINE; break;
    default: format = DT_LEFT | DT_WORDBREAK; break;
    }
    if (GetWindowLongA(hWnd, GWL_STYLE) & SS_NOPREFIX) format |= DT_NOPREFIX;
    const std::string text = WindowText(hWnd);
    ControlText(hWnd, dc, text.c_str(), client, format, color);
}

void SetIcon(HWND hWnd, HICON icon)
{
    SetWindowLongPtrA(hWnd, kIconSlot, reinterpret_cast<LONG_PTR>(icon));
    if (icon) SetWindowPos(hWnd, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hWnd, nullptr, TRUE);
}

// An SS_ICON static named by its title: a number (from a template) or "#number" or a name.
void LoadNamedIcon(HWND hWnd, const CREATESTRUCTA* create)
{
    if (!create || !create->lpszName) return;
    if (!IS_INTRESOURCE(create->lpszName) && !*create->lpszName) return;
    HICON icon = LoadIconA(create->hInstance, create->lpszName);
    if (icon) SetIcon(hWnd, icon);
}

void Paint(HWND hWnd, HDC dc)
{
    RECT client;
    GetClientRect(hWnd, &client);
    const DWORD type = Type(hWnd);
    switch (type) {
    case SS_BLACKRECT: FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); break;
    case SS_GRAYRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_BACKGROUND)); break;
    case SS_WHITERECT: FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_BLACKFRAME: Frame(dc, client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); break;
    case SS_GRAYFRAME: Frame(dc, client, GetSysColorBrush(COLOR_BACKGROUND)); break;
    case SS_WHITEFRAME: Frame(dc, client, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_ICON: {
        if (HBRUSH brush = BackgroundBrush(hWnd, dc)) FillRect(dc, &client, brush);
        auto icon = reinterpret_cast<HICON>(GetWindowLongPtrA(hWnd, kIconSlot));
        if (icon) DrawIcon(dc, 0, 0, icon);
        break;
    }
    default: PaintText(hWnd, dc, client, type); break;
    }
}

// The messages the control answers itself, and the rest passed on.
[[gnu::noinline]] LRESULT OwnAction(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (Type(hWnd) == SS_ICON) LoadNamedIcon(hWnd, reinterpret_cast<const CREATESTRUCTA*>(lParam));
        return 0;
    case WM_SETFONT:
        SetWindowLongPtrA(hWnd, kFontSlot, static_cast<LONG_PTR>(wParam));
        if (lParam) InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return GetWindowLongPtrA(hWnd, kFontSlot);
    case STM_SETICON: {
        const LRESULT previous = GetWindowLongPtrA(hWnd, kIconSlot);
        SetIcon(hWnd, reinterpret_cast<HICON>(wParam));
        return previous;
    }
    case STM_GETICON: return GetWindowLongPtrA(hWnd, kIconSlot);
    case WM_GETDLGCODE: return DLGC_STATIC;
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

}  // namespace

LRESULT CALLBACK StaticWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A resize's messages are not the control's: passed on straight, without the frame its own
    // answers need.
    if (message == WM_WINDOWPOSCHANGING || message == WM_WINDOWPOSCHANGED || message == WM_SIZE || message == WM_MOVE)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    return OwnAction(hWnd, message, wParam, lParam);
}

}  // namespace plat::user
