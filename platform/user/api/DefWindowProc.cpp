// The default window procedure.
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinKernel.h"
#include "platform/user/model/MessageDelivery.h"
#include "platform/user/model/NonClientLayout.h"
#include "platform/user/model/Screen.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowComposer.h"
#include "platform/user/model/WindowTree.h"

#include <algorithm>
#include <cstring>

using namespace plat::user;

namespace {

LRESULT SetText(HWND hWnd, LPCSTR text)
{
    UserLock lock(UserMutex());
    Window* window = WindowLocked(hWnd);
    if (!window) return FALSE;
    window->text = text ? text : "";
    ShowTitleLocked(*window);
    return TRUE;
}

// The capacity counts the terminator, while the result doesn't: "Hello" with a capacity of 4
// copies "Hel" and a null, and returns 3.
LRESULT CopyText(HWND hWnd, WPARAM capacity, LPARAM buffer)
{
    char* out = reinterpret_cast<char*>(buffer);
    // Zero must be turned away here, because capacity - 1 is unsigned and would wrap to a huge
    // length.
    if (!out || capacity == 0) return 0;
    UserLock lock(UserMutex());
    auto window = FindWindowLocked(hWnd);
    if (!window) {
        out[0] = '\0';
        return 0;
    }
    const std::size_t n = std::min(window->text.size(), static_cast<std::size_t>(capacity - 1));
    std::memcpy(out, window->text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

// Excludes the terminator, so a buffer for CopyText needs one char more than this.
LRESULT TextLength(HWND hWnd)
{
    UserLock lock(UserMutex());
    auto window = FindWindowLocked(hWnd);
    return window ? static_cast<LRESULT>(window->text.size()) : 0;
}

LRESULT HitTest(HWND hWnd, LPARAM lParam)
{
    UserLock lock(UserMutex());
    auto window = FindWindowLocked(hWnd);
    if (!window) return HTNOWHERE;
    // The macros sign-extend each half, so a low word of 0xFFF6 is x = -10, as happens on a
    // monitor left of the primary one.
    return HitTestNonClientLocked(*window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

// Brush and rectangle are copied under the lock and the fill runs after its release. The result 0
// tells the sender that the background is still unerased.
LRESULT EraseBackground(HWND hWnd, HDC dc)
{
    HBRUSH brush;
    RECT client;
    {
        UserLock lock(UserMutex());
        auto window = FindWindowLocked(hWnd);
        if (!window) return 0;
        brush = window->windowClass->background;
        client = window->ClientRect();
    }
    if (!brush) return 0;
    FillRect(dc, &client, brush);
    return 1;
}

// WM_WINDOWPOSCHANGED reports a move or a new size as WM_MOVE and WM_SIZE.
void ReportPosition(HWND hWnd, const WINDOWPOS* pos)
{
    if (!pos || (pos->flags & (SWP_NOSIZE | SWP_NOMOVE)) == (SWP_NOSIZE | SWP_NOMOVE)) return;
    LPARAM origin, size;
    {
        UserLock lock(UserMutex());
        const Window* window = WindowLocked(hWnd);
        if (!window) return;
        origin = MAKELPARAM(window->rect.left + window->insets.left, window->rect.top + window->insets.top);
        size = MAKELPARAM(window->ClientWidth(), window->ClientHeight());
    }
    if (!(pos->flags & SWP_NOSIZE)) Send(hWnd, WM_SIZE, SIZE_RESTORED, size);
    if (!(pos->flags & SWP_NOMOVE)) Send(hWnd, WM_MOVE, 0, origin);
}

LRESULT SetIcon(HWND hWnd, WPARAM which, HICON icon)
{
    UserLock lock(UserMutex());
    auto window = FindWindowLocked(hWnd);
    if (!window) return 0;
    HICON& slot = which == ICON_BIG ? window->bigIcon : window->smallIcon;
    HICON previous = slot;
    slot = icon;
    ShowIconsLocked(*window);
    // The caption shows the icon too.
    if (window->IsTopLevel() && window->insets.caption > 0)
        PresentTopLevelAreaLocked(*window, RECT{0, 0, window->Width(), window->insets.top});
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT GetIcon(HWND hWnd, WPARAM which)
{
    UserLock lock(UserMutex());
    auto window = FindWindowLocked(hWnd);
    if (!window) return 0;
    return reinterpret_cast<LRESULT>(which == ICON_BIG ? window->bigIcon : window->smallIcon);
}

// A child asks its parent first; then the class cursor shows over the client area.
LRESULT SetCursorShape(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    HWND parent = nullptr;
    HCURSOR cursor = nullptr;
    {
        UserLock lock(UserMutex());
        auto window = FindWindowLocked(hWnd);
        if (!window) return FALSE;
        if (!window->IsTopLevel() && window->parent) parent = window->parent->handle;
        cursor = window->windowClass->cursor;
    }
    // Sent without the lock held, since the parent's handler may run any code. A parent that also
    // defaults here asks its own parent, so the outermost window answers first.
    if (parent && Send(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    if (static_cast<SHORT>(LOWORD(lParam)) == HTCLIENT && cursor) {
        SetCursor(cursor);
        return TRUE;
    }
    return FALSE;
}

// The close box acts when the button that went down on it comes up on it.
LRESULT CloseBox(HWND hWnd, UINT message, WPARAM hit)
{
    bool close = false;
    {
        UserLock lock(UserMutex());
        auto window = FindWindowLocked(hWnd);
        if (!window) return 0;
        const bool wasPressed = window->closeBoxPressed;
        if (message == WM_NCLBUTTONDOWN) {
            window->closeBoxPressed = hit == HTCLOSE;
        } else {
            close = window->closeBoxPressed && hit == HTCLOSE;
            window->closeBoxPressed = false;
        }
        if (wasPressed != window->closeBoxPressed) PresentTopLevelAreaLocked(*window, CloseBoxRect(*window));
    }
    if (close) Send(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

// Alt+F4 closes the top-level window the key came to, as its system menu's Close would.
LRESULT SystemKey(HWND hWnd, WPARAM key, LPARAM flags)
{
    const bool altDown = (flags >> 29) & 1;
    if (key != VK_F4 || !altDown) return 0;
    HWND topLevel = nullptr;
    {
        UserLock lock(UserMutex());
        auto window = FindWindowLocked(hWnd);
        if (!window) return 0;
        topLevel = TopLevelOfLocked(*window).handle;
    }
    Send(topLevel, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

// A press on the caption moves the window: the window system carries the move out, with
// the pointer, until the button comes up.
LRESULT CaptionPress(HWND hWnd, WPARAM hit, LPARAM lParam)
{
    if (hit != HTCAPTION) return 0;
    Send(hWnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
    return 0;
}

// The move keeps the pointer where it pressed the caption (lParam), wherever the pointer has
// gone since.
void BeginMove(HWND hWnd, LPARAM pressedAt)
{
    UserLock lock(UserMutex());
    Window* window = WindowLocked(hWnd);
    if (!window || !window->IsTopLevel() || (window->style & WS_DISABLED)) return;
    plat::user::Screen().BeginSurfaceMove(hWnd, POINT{GET_X_LPARAM(pressedAt), GET_Y_LPARAM(pressedAt)});
}

// The caption shows whether the window is active; the frame is drawn again in that look.
LRESULT NonClientActivate(HWND hWnd, WPARAM active)
{
    UserLock lock(UserMutex());
    Window* window = WindowLocked(hWnd);
    if (!window) return TRUE;
    const bool now = active != FALSE;
    if (window->captionActive == now) return TRUE;
    window->captionActive = now;
    if (window->IsTopLevel() && window->insets.top > 0)
        PresentTopLevelAreaLocked(*window, RECT{0, 0, window->Width(), window->insets.top});
    return TRUE;
}

void ForgetText(HWND hWnd)
{
    UserLock lock(UserMutex());
    if (Window* window = WindowLocked(hWnd)) {
        window->text.clear();
        window->text.shrink_to_fit();
    }
}

// The messages with a default action.
[[gnu::noinline]] LRESULT DefaultAction(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    switch (Msg) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName)) SetText(hWnd, create->lpszName);
        return TRUE;
    }
    case WM_NCCALCSIZE: return 0;
    case WM_NCHITTEST: return HitTest(hWnd, lParam);
    case WM_NCACTIVATE: return NonClientActivate(hWnd, wParam);
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) SetFocus(hWnd);
        return 0;
    case WM_ERASEBKGND: return EraseBackground(hWnd, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
        PAINTSTRUCT paint;
        if (BeginPaint(hWnd, &paint)) EndPaint(hWnd, &paint);
        return 0;
    }
    case WM_SETTEXT: return SetText(hWnd, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT: return CopyText(hWnd, wParam, lParam);
    case WM_GETTEXTLENGTH: return TextLength(hWnd);
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) Send(hWnd, WM_CLOSE, 0, 0);
        if ((wParam & 0xFFF0) == SC_MOVE) BeginMove(hWnd, lParam);
        return 0;
    case WM_NCLBUTTONDOWN: CloseBox(hWnd, Msg, wParam); return CaptionPress(hWnd, wParam, lParam);
    case WM_NCLBUTTONUP: return CloseBox(hWnd, Msg, wParam);
    case WM_SETCURSOR: return SetCursorShape(hWnd, wParam, lParam);
    case WM_SYSKEYDOWN: return SystemKey(hWnd, wParam, lParam);
    case WM_WINDOWPOSCHANGED: ReportPosition(hWnd, reinterpret_cast<const WINDOWPOS*>(lParam)); return 0;
    case WM_SETICON: return SetIcon(hWnd, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON: return GetIcon(hWnd, wParam);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_3DFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
    }
    case WM_NCDESTROY: ForgetText(hWnd); return 0;
    default: return 0;
    }
}

}  // namespace

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // A resize's messages but WM_WINDOWPOSCHANGED have no default action: answered here, without
    // the frame that the others' actions need.
    if (Msg == WM_WINDOWPOSCHANGING || Msg == WM_SIZE || Msg == WM_MOVE) return 0;
    return DefaultAction(hWnd, Msg, wParam, lParam);
}
