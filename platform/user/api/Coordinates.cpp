// Window and client rectangles, coordinate conversion and WindowFromPoint.
#include "platform/win32/WinKernel.h"
#include "platform/core/RectMath.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/model/MessageDelivery.h"
#include "platform/user/model/ThreadQueues.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowTree.h"

#include <vector>

using namespace plat::user;

namespace {

// The windows under the point, in the order WindowFromPoint tries them: the deepest child
// first, then its siblings below, then its parent, and so on up to the top-level windows.
// Hidden and disabled windows are never candidates; the children of a disabled window
// neither, since the disabled window takes the point for its parent.
void Candidates(const Window& parent, POINT p, std::vector<std::pair<HWND, DWORD>>& out)
{
    for (const auto& child : parent.children) {
        if (!(child->style & WS_VISIBLE)) continue;
        if (!plat::Contains(ScreenRectLocked(*child), p)) continue;
        if (child->style & WS_DISABLED) continue;
        const RECT client = plat::RectAt(ClientOriginLocked(*child), child->ClientWidth(), child->ClientHeight());
        if (plat::Contains(client, p)) Candidates(*child, p, out);
        out.emplace_back(child->handle, child->threadId);
    }
}

// The calls that answer through a pointer: a bad handle fails before a null pointer does.
// `answer` runs under the lock.
template <typename Out, typename Answer>
BOOL AnswerFor(HWND hWnd, Out* out, Answer answer)
{
    UserLock lock(UserMutex());
    const Window* window = WindowOrUnlockAndFail(lock, hWnd);
    if (!window) return FALSE;
    if (!out) {
        UnlockAndFail(lock, ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    answer(*window, *out);
    return TRUE;
}

}  // namespace

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    return AnswerFor(hWnd, lpRect, [](const Window& window, RECT& rect) { rect = ScreenRectLocked(window); });
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect)
{
    return AnswerFor(hWnd, lpRect, [](const Window& window, RECT& rect) {
        if (window.isDesktop) {
            const RECT screen = ScreenRectLocked(window);
            rect = RECT{0, 0, screen.right, screen.bottom};
        } else {
            rect = window.ClientRect();
        }
    });
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    return AnswerFor(hWnd, lpPoint, [](const Window& window, POINT& point) {
        const POINT origin = ClientOriginLocked(window);
        point.x += origin.x;
        point.y += origin.y;
    });
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    return AnswerFor(hWnd, lpPoint, [](const Window& window, POINT& point) {
        const POINT origin = ClientOriginLocked(window);
        point.x -= origin.x;
        point.y -= origin.y;
    });
}

HWND WINAPI WindowFromPoint(POINT Point)
{
    std::vector<std::pair<HWND, DWORD>> candidates;
    DWORD self = CurrentThreadId();
    {
        UserLock lock(UserMutex());
        Candidates(DesktopLocked(), Point, candidates);
    }
    // Only windows of the calling thread are asked; a transparent one passes the point on
    // to what lies beneath it.
    for (const auto& [window, thread] : candidates) {
        if (thread != self) return window;
        LRESULT hit = Send(window, WM_NCHITTEST, 0, MAKELPARAM(Point.x, Point.y));
        if (hit != HTTRANSPARENT && IsWindow(window)) return window;
    }
    return nullptr;
}
