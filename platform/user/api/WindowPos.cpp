// SetWindowPos and MoveWindow.
//
// WM_WINDOWPOSCHANGING may change the request; WM_WINDOWPOSCHANGED reports what was done,
// with SWP_NOMOVE and SWP_NOSIZE added for what did not change, and the default procedure
// turns it into WM_MOVE and WM_SIZE. A call that changed nothing (place, size, frame, z-order
// and visibility as they were) reports nothing: the message is for a window whose size,
// position or place in the z-order has changed. A new size resizes the window's pixels (no
// more of them than can be seen, its children's along with them) and repaints all of its
// client area.
#include "platform/win32/WinKernel.h"
#include "platform/core/RectMath.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/model/MessageDelivery.h"
#include "platform/user/model/NonClientLayout.h"
#include "platform/user/model/Invalidation.h"
#include "platform/user/model/PixelExtent.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowComposer.h"
#include "platform/user/model/WindowTree.h"

#include <mutex>
#include <new>

using namespace plat::user;

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    WINDOWPOS pos{hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags};
    {
        UserLock lock(UserMutex());
        Window* window = WindowLocked(hWnd);
        if (!window || window->isDesktop) {
            UnlockAndFail(lock, window ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (uFlags & SWP_NOMOVE) {
            pos.x = window->rect.left;
            pos.y = window->rect.top;
        }
        if (uFlags & SWP_NOSIZE) {
            pos.cx = window->Width();
            pos.cy = window->Height();
        }
    }
    if (!(uFlags & SWP_NOSENDCHANGING)) Send(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));

    UINT done = pos.flags;
    bool activate = false;
    bool changed = false;
    {
        UserLock lock(UserMutex());
        Window* window = WindowLocked(hWnd);
        if (!window) return FALSE;
        const RECT before = window->rect;
        const bool wasVisible = IsVisibleLocked(*window);
        // Its own bits too: a window shown or hidden under a hidden parent changes no more
        // than WS_VISIBLE, and a topmost change may leave it where it stood in the z-order.
        const DWORD stateBefore = (window->style & WS_VISIBLE) | (window->exStyle & WS_EX_TOPMOST);

        RECT after = before;
        if (!(pos.flags & SWP_NOMOVE)) after = plat::RectAt(POINT{pos.x, pos.y}, window->Width(), window->Height());
        if (!(pos.flags & SWP_NOSIZE))
            after = plat::RectAt(POINT{after.left, after.top}, std::max(pos.cx, 0), std::max(pos.cy, 0));
        const bool moved = after.left != before.left || after.top != before.top;
        bool sized = after.right - after.left != before.right - before.left ||
                     after.bottom - after.top != before.bottom - before.top;
        if (!moved) done |= SWP_NOMOVE;
        if (!sized) done |= SWP_NOSIZE;
        window->rect = after;

        const bool framed = (pos.flags & SWP_FRAMECHANGED) != 0;
        if (framed) window->insets = NonClientFor(window->style, window->exStyle, !window->IsTopLevel());
        if (sized || framed) {
            try {
                const SIZE extent = PixelExtentLocked(*window, window->parent);
                std::lock_guard pixelsLock(window->pixels->Mutex());
                window->pixels->Resize(extent.cx, extent.cy, window->BlankPixel());
            } catch (const std::bad_alloc&) {
                // The old pixels stay; what lies beyond them shows black until memory allows.
            }
            FitDescendantPixelsLocked(*window);
            window->update.ClipTo(window->ClientRect());
        }

        bool restacked = false;
        if (!(pos.flags & SWP_NOZORDER)) {
            if (pos.hwndInsertAfter == HWND_TOPMOST) window->exStyle |= WS_EX_TOPMOST;
            if (pos.hwndInsertAfter == HWND_NOTOPMOST) window->exStyle &= ~WS_EX_TOPMOST;
            restacked = RestackLocked(*window, pos.hwndInsertAfter);
        }
        if (pos.flags & SWP_SHOWWINDOW) window->style |= WS_VISIBLE;
        if (pos.flags & SWP_HIDEWINDOW) window->style &= ~WS_VISIBLE;
        const bool nowVisible = IsVisibleLocked(*window);

        if (nowVisible && (!wasVisible || sized || framed)) InvalidateTreeLocked(*window);
        if (wasVisible && !nowVisible) ForgetUpdatesLocked(*window);

        const DWORD stateAfter = (window->style & WS_VISIBLE) | (window->exStyle & WS_EX_TOPMOST);
        changed = moved || sized || framed || restacked || wasVisible != nowVisible || stateBefore != stateAfter;
        if (window->IsTopLevel()) {
            const bool echo = window->placedBySystem && !sized && !framed && wasVisible == nowVisible &&
                              after.left == window->placedBySystem->x && after.top == window->placedBySystem->y;
            if (!echo && (moved || sized || framed || wasVisible != nowVisible)) ConfigureSurfaceLocked(*window);
            if (restacked) RestackSurfacesLocked();
            activate = nowVisible && !(pos.flags & SWP_NOACTIVATE);
        } else if (changed && (wasVisible || nowVisible)) {
            // Where the child was, the parent shows again; where it is now, the child.
            Window& top = TopLevelOfLocked(*window);
            const POINT at = OffsetInTopLevelLocked(*window->parent);
            PresentTopLevelAreaLocked(top, plat::Offset(before, at));
            PresentTopLevelAreaLocked(top, plat::Offset(after, at));
        }
    }
    if (activate) SetActiveWindow(hWnd);
    if (!changed) return TRUE;
    pos.flags = done;
    Send(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}
