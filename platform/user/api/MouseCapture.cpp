// The mouse capture: one window takes every mouse message, wherever the pointer is, until it
// lets go (a push button held down keeps the mouse while the pointer leaves it).
//
// A window losing the capture is told with WM_CAPTURECHANGED, lParam the window gaining it
// (null when released). The capture is the calling thread's: GetCapture answers null on a
// thread that has none, and a destroyed window holds it no longer.
#include "platform/win32/WinUser.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/model/InputRouter.h"
#include "platform/user/model/MessageDelivery.h"
#include "platform/user/model/ThreadQueues.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowTree.h"

using namespace plat::user;

namespace {

// Lock held. The capture when it belongs to the calling thread.
HWND OwnCaptureLocked()
{
    HWND capture = CaptureLocked();
    auto window = FindWindowLocked(capture);
    return window && window->threadId == CurrentThreadId() ? capture : nullptr;
}

void TellLoser(HWND loser, HWND gainer)
{
    if (loser && loser != gainer) Send(loser, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(gainer));
}

}  // namespace

HWND WINAPI SetCapture(HWND hWnd)
{
    HWND previous = nullptr;
    {
        UserLock lock(UserMutex());
        if (!FindOwnWindowOrUnlockAndFail(lock, hWnd)) return nullptr;
        previous = OwnCaptureLocked();
        SetCaptureLocked(hWnd);
    }
    TellLoser(previous, hWnd);
    return previous;
}

BOOL WINAPI ReleaseCapture()
{
    HWND previous = nullptr;
    {
        UserLock lock(UserMutex());
        previous = OwnCaptureLocked();
        if (previous) SetCaptureLocked(nullptr);
    }
    TellLoser(previous, nullptr);
    return TRUE;
}

HWND WINAPI GetCapture()
{
    UserLock lock(UserMutex());
    return OwnCaptureLocked();
}

UINT WINAPI GetDoubleClickTime() { return kDoubleClickMillis; }
