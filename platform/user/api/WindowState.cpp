// A window's state and relations: existence, visibility, enabling, parent, owner, z-order.
#include "platform/win32/WinKernel.h"
#include "platform/core/HandleTable.h"
#include "platform/user/model/Activation.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/model/MessageDelivery.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowTree.h"

#include <algorithm>
#include <unistd.h>

using namespace plat::user;

BOOL WINAPI IsWindow(HWND hWnd)
{
    // Only whether the handle names a window now: the table answers that under its own lock,
    // and nothing of the window is read.
    return plat::HandleTable::Get().Peek(hWnd, plat::ObjectKind::Window) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hWnd)
{
    UserLock lock(UserMutex());
    auto window = FindWindowLocked(hWnd);
    // This asks for visibility on screen, not just for the window's own WS_VISIBLE bit, which
    // ShowWindow reads.
    return window && IsVisibleLocked(*window) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd)
{
    UserLock lock(UserMutex());
    auto window = FindWindowLocked(hWnd);
    return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

// Returns whether the window was disabled before the call. The style changes under the lock, but
// the focus change and WM_ENABLE come after its release, so no window procedure runs while it is
// held.
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable)
{
    bool wasDisabled;
    {
        UserLock lock(UserMutex());
        auto window = FindWindowOrUnlockAndFail(lock, hWnd);
        if (!window) return FALSE;
        wasDisabled = (window->style & WS_DISABLED) != 0;
        // Equal values mean the window is already as asked, so no message is sent. With
        // wasDisabled true and bEnable 0, both sides are true and the result is TRUE.
        if (wasDisabled == !bEnable) return wasDisabled ? TRUE : FALSE;
        if (bEnable) {
            window->style &= ~WS_DISABLED;
        } else {
            window->style |= WS_DISABLED;
        }
    }
    // A disabled window keeps no keyboard focus.
    if (!bEnable) {
        HWND focus = GetFocus();
        bool inside = false;
        {
            UserLock lock(UserMutex());
            // Both handles are looked up afresh, because either window may have gone while the
            // lock was free. Focus on a descendant counts as well as focus on the window itself.
            auto window = FindWindowLocked(hWnd);
            auto focused = FindWindowLocked(focus);
            inside = window && focused && (focused == window || IsAncestorLocked(*window, *focused));
        }
        if (inside) SetFocus(nullptr);
    }
    Send(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    bool wasVisible;
    bool topLevel;
    {
        UserLock lock(UserMutex());
        auto window = FindWindowOrUnlockAndFail(lock, hWnd);
        if (!window) return FALSE;
        // The window's own bit decides here, so a child can be shown or hidden while its parent is
        // hidden.
        wasVisible = (window->style & WS_VISIBLE) != 0;
        topLevel = window->IsTopLevel();
    }
    if (nCmdShow == SW_HIDE) {
        if (!wasVisible) return FALSE;
        Send(hWnd, WM_SHOWWINDOW, FALSE, 0);
        // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE.
        // SetWindowPos clears WS_VISIBLE and does the repainting.
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (topLevel) PassActivationOn(hWnd);
        return TRUE;
    }
    const bool activate = topLevel && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE;
    if (!wasVisible) {
        Send(hWnd, WM_SHOWWINDOW, TRUE, 0);
        // When activating, SWP_NOZORDER is left out, so the null insert-after handle, which equals
        // HWND_TOP, raises the window, and SetWindowPos then activates it. Otherwise its place and
        // the active window stay as they are.
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | (activate ? 0u : SWP_NOZORDER | SWP_NOACTIVATE));
    } else if (activate) {
        SetActiveWindow(hWnd);
    }
    return wasVisible ? TRUE : FALSE;
}

HWND WINAPI GetParent(HWND hWnd)
{
    UserLock lock(UserMutex());
    auto window = FindWindowOrUnlockAndFail(lock, hWnd);
    if (!window || window->isDesktop) return nullptr;
    if (!window->IsTopLevel()) return window->parent->handle;
    // An owner is reported just for a WS_POPUP window. For another owned top-level window this
    // gives null, while GetWindow with GW_OWNER still returns the owner.
    return (window->style & WS_POPUP) ? window->owner : nullptr;
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd)
{
    UserLock lock(UserMutex());
    auto window = FindWindowOrUnlockAndFail(lock, hWnd);
    if (!window) return nullptr;
    switch (uCmd) {
    case GW_OWNER: return window->IsTopLevel() ? window->owner : nullptr;
    // The list of children runs from the top of the z-order down, so its front answers both
    // GW_CHILD and GW_HWNDFIRST, and GW_HWNDNEXT steps towards the back.
    case GW_CHILD: return window->children.empty() ? nullptr : window->children.front()->handle;
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        if (!window->parent) return nullptr;
        const auto& siblings = window->parent->children;
        if (uCmd == GW_HWNDFIRST) return siblings.front()->handle;
        if (uCmd == GW_HWNDLAST) return siblings.back()->handle;
        auto it = std::find(siblings.begin(), siblings.end(), window);
        if (it == siblings.end()) return nullptr;
        if (uCmd == GW_HWNDNEXT) return std::next(it) == siblings.end() ? nullptr : (*std::next(it))->handle;
        return it == siblings.begin() ? nullptr : (*std::prev(it))->handle;
    }
    default:
        UnlockAndFail(lock, ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND WINAPI GetDesktopWindow()
{
    UserLock lock(UserMutex());
    return DesktopLocked().handle;
}

DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId)
{
    UserLock lock(UserMutex());
    auto window = FindWindowOrUnlockAndFail(lock, hWnd);
    if (!window) return 0;
    // The process id is the caller's own, whichever window is asked about.
    if (lpdwProcessId) *lpdwProcessId = static_cast<DWORD>(getpid());
    return window->threadId;
}
