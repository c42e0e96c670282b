// SetWindowTextA, GetWindowTextA and GetWindowTextLengthA go through WM_SETTEXT, WM_GETTEXT
// and WM_GETTEXTLENGTH, so a window procedure can answer for its text. A window of another
// thread is read directly, so asking for its text never waits on that thread; the platform
// sends the message to any window of the calling process (why the stand-in does not:
// tests/platform/user/WindowTextAcrossThreadsTest.cpp).
#include "platform/win32/WinKernel.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/model/MessageDelivery.h"
#include "platform/user/model/ThreadQueues.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowTree.h"

#include <algorithm>
#include <cstring>

using namespace plat::user;

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return Send(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0) return 0;
    bool own;
    {
        UserLock lock(UserMutex());
        auto window = FindWindowOrUnlockAndFail(lock, hWnd);
        if (!window) {
            lpString[0] = '\0';
            return 0;
        }
        own = window->threadId == CurrentThreadId();
        if (!own) {
            const int n = std::min(static_cast<int>(window->text.size()), nMaxCount - 1);
            std::memcpy(lpString, window->text.data(), static_cast<std::size_t>(n));
            lpString[n] = '\0';
            return n;
        }
    }
    lpString[0] = '\0';
    return static_cast<int>(
        Send(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextLengthA(HWND hWnd)
{
    {
        UserLock lock(UserMutex());
        auto window = FindWindowOrUnlockAndFail(lock, hWnd);
        if (!window) return 0;
        if (window->threadId != CurrentThreadId()) return static_cast<int>(window->text.size());
    }
    return static_cast<int>(Send(hWnd, WM_GETTEXTLENGTH, 0, 0));
}
