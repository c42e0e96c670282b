// Keyboard focus and activation, kept per thread as on the platform.
//
// Activating a top-level window sends WM_NCACTIVATE and WM_ACTIVATE to the window losing
// and the window gaining activation; the default procedure answers WM_ACTIVATE by giving
// the window the focus. Focus moves send WM_KILLFOCUS and then WM_SETFOCUS.
#include "platform/user/model/Activation.h"

#include "platform/win32/WinKernel.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/model/InputRouter.h"
#include "platform/user/model/MessageDelivery.h"
#include "platform/user/model/ThreadQueues.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowTree.h"

using namespace plat::user;

// Only looks the queue up, without creating one, so a thread that has no queue gets null.
HWND WINAPI GetFocus()
{
    UserLock lock(UserMutex());
    auto queue = QueueOfThreadLocked(CurrentThreadId());
    return queue ? queue->focus : nullptr;
}

HWND WINAPI GetActiveWindow()
{
    UserLock lock(UserMutex());
    auto queue = QueueOfThreadLocked(CurrentThreadId());
    return queue ? queue->active : nullptr;
}

HWND WINAPI SetActiveWindow(HWND hWnd)
{
    HWND previous;
    {
        UserLock lock(UserMutex());
        auto queue = EnsureCurrentQueueLocked();
        previous = queue->active;
        // A null handle skips the lookup and leaves the thread with no active window. A child
        // handle is replaced by its top-level window.
        if (hWnd) {
            auto window = FindOwnWindowOrUnlockAndFail(lock, hWnd);
            if (!window) return nullptr;
            hWnd = TopLevelOfLocked(*window).handle;
        }
        if (hWnd) SetForegroundLocked(hWnd);
        if (previous == hWnd) return previous;
        // Stored before any message goes out: when WM_ACTIVATE leads to SetFocus, that call finds
        // this window already active and does not activate it again.
        queue->active = hWnd;
    }
    // The lock is released by now, because window procedures may call back into functions that
    // take it.
    if (previous) {
        Send(previous, WM_NCACTIVATE, FALSE, 0);
        Send(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hWnd));
    }
    if (hWnd) {
        Send(hWnd, WM_NCACTIVATE, TRUE, 0);
        Send(hWnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    }
    return previous;
}

HWND WINAPI SetFocus(HWND hWnd)
{
    HWND top = nullptr;
    bool activate = false;
    {
        UserLock lock(UserMutex());
        auto queue = EnsureCurrentQueueLocked();
        if (hWnd) {
            auto window = FindOwnWindowOrUnlockAndFail(lock, hWnd);
            if (!window) return nullptr;
            top = TopLevelOfLocked(*window).handle;
            activate = queue->active != top;
        }
    }
    // Activation comes first and runs window procedures without the lock, so the focus may have
    // moved by the time it returns. The block below therefore reads the queue afresh.
    if (activate) SetActiveWindow(top);

    HWND previous;
    {
        UserLock lock(UserMutex());
        auto queue = EnsureCurrentQueueLocked();
        previous = queue->focus;
        // A handler run during activation may have destroyed the window, so the handle is looked
        // up again before it gets the focus.
        if (hWnd && !FindWindowLocked(hWnd)) return nullptr;
        if (previous == hWnd) return previous;
        // Set before the messages, so a handler of WM_KILLFOCUS that calls GetFocus already sees
        // the new window.
        queue->focus = hWnd;
    }
    if (previous) Send(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    if (hWnd) Send(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}
