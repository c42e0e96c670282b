// Posting, retrieving and dispatching messages.
//
// GetMessageA and PeekMessageA look in the platform's order: messages sent from other
// threads (run on the way, never returned), posted messages, input (the mouse and the
// keyboard, turned into messages as they are read), the quit request, then
// WM_PAINT for a window of the thread whose update region is not empty. WM_PAINT is made
// afresh on every look while the window stays invalid, so a window whose paint handler does
// not validate it is asked again.
#include "platform/win32/WinKernel.h"
#include "platform/user/model/Screen.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/model/CursorState.h"
#include "platform/user/model/InputRouter.h"
#include "platform/user/model/MessageDelivery.h"
#include "platform/user/model/MessageTrace.h"
#include "platform/user/model/ThreadQueues.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowTree.h"

using namespace plat::user;

namespace {

// Which messages a caller asks for.
struct Filter {
    HWND window = nullptr;  // null: any; (HWND)-1: thread messages only; else it and its children
    UINT first = 0;
    UINT last = 0;

    bool Number(UINT message) const { return (first == 0 && last == 0) || (message >= first && message <= last); }
};

HWND const kThreadOnly = reinterpret_cast<HWND>(-1);

bool WindowMatchesLocked(const Filter& filter, HWND target)
{
    if (!filter.window) return true;
    if (filter.window == kThreadOnly) return target == nullptr;
    if (target == filter.window) return true;
    if (!target) return false;
    auto window = FindWindowLocked(target);
    auto ancestor = FindWindowLocked(filter.window);
    return window && ancestor && IsAncestorLocked(*ancestor, *window);
}

// True when the filter names a window the thread may read messages of; else the lock is
// released and the call fails with ERROR_INVALID_WINDOW_HANDLE.
bool CheckFilterOrUnlockAndFail(UserLock& lock, const Filter& filter)
{
    if (!filter.window || filter.window == kThreadOnly) return true;
    if (auto window = FindWindowLocked(filter.window); window && window->threadId == CurrentThreadId())
        return true;
    UnlockAndFail(lock, ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

MSG Stamped(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return MakeMessage(window, message, wParam, lParam, CursorPositionLocked());
}

enum class Found { Nothing, Message, Quit };

// One look at the queue. First runs the messages other threads sent (their procedures run
// without the lock), then finds the first message that the filter lets through, and takes
// it out of the queue when `remove` is set.
Found RunSentThenLookLocked(UserLock& lock, MessageQueue& queue, const Filter& filter, bool remove, MSG& out)
{
    while (RunIncomingLocked(lock, queue)) {
    }
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (!filter.Number(it->message) && it->message != WM_QUIT) continue;
        if (!WindowMatchesLocked(filter, it->hwnd)) continue;
        out = *it;
        if (remove) queue.posted.erase(it);
        return out.message == WM_QUIT ? Found::Quit : Found::Message;
    }
    // Input is turned into messages only for a look at every message, as the modal loops of
    // dialogs and the program's own loop make.
    if (!filter.window && filter.first == 0 && filter.last == 0 && !queue.input.empty()) {
        MSG input{};
        if (TakeInputLocked(lock, queue, input)) {
            // A look that leaves the message queued keeps it first in line for the next look.
            if (!remove) queue.posted.push_front(input);
            out = input;
            return Found::Message;
        }
    }
    if (queue.quitPending) {
        out = Stamped(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
        if (remove) queue.quitPending = false;
        return Found::Quit;
    }
    if (filter.Number(WM_PAINT)) {
        for (auto it = queue.invalidWindows.begin(); it != queue.invalidWindows.end(); ++it) {
            const HWND invalid = *it;
            auto window = FindWindowLocked(invalid);
            if (!window || window->update.Empty() || !IsVisibleLocked(*window)) continue;
            if (!WindowMatchesLocked(filter, invalid)) continue;
            out = Stamped(invalid, WM_PAINT, 0, 0);
            if (remove) {
                // Taken in turn: a window that stays invalid does not starve the others.
                queue.invalidWindows.erase(it);
                queue.invalidWindows.push_back(invalid);
            }
            return Found::Message;
        }
    }
    return Found::Nothing;
}

}  // namespace

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    plat::user::Screen().PumpEvents();
    const Filter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
    UserLock lock(UserMutex());
    if (!CheckFilterOrUnlockAndFail(lock, filter)) return -1;
    auto queue = EnsureCurrentQueueLocked();
    for (;;) {
        switch (RunSentThenLookLocked(lock, *queue, filter, true, *lpMsg)) {
        case Found::Message: return TRUE;
        case Found::Quit: return FALSE;
        case Found::Nothing: break;
        }
        queue->waiting = true;
        QueueSettled().notify_all();
        queue->wake.wait(lock);
        queue->waiting = false;
    }
}

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (!lpMsg) return FALSE;
    plat::user::Screen().PumpEvents();
    const Filter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
    UserLock lock(UserMutex());
    if (!CheckFilterOrUnlockAndFail(lock, filter)) return FALSE;
    auto queue = EnsureCurrentQueueLocked();
    const bool remove = (wRemoveMsg & PM_REMOVE) != 0;
    return RunSentThenLookLocked(lock, *queue, filter, remove, *lpMsg) != Found::Nothing ? TRUE : FALSE;
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (!hWnd) return PostThreadMessageA(GetCurrentThreadId(), Msg, wParam, lParam);
    UserLock lock(UserMutex());
    auto window = FindWindowLocked(hWnd);
    auto queue = window ? QueueOfThreadLocked(window->threadId) : nullptr;
    if (!queue || queue->retired) {
        UnlockAndFail(lock, ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    TraceMessageLocked("posted", hWnd, window.get(), Msg, wParam, lParam);
    queue->PostLocked(Stamped(hWnd, Msg, wParam, lParam));
    return TRUE;
}

BOOL WINAPI PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    UserLock lock(UserMutex());
    auto queue = idThread == CurrentThreadId() ? EnsureCurrentQueueLocked() : QueueOfThreadLocked(idThread);
    if (!queue || queue->retired) {
        UnlockAndFail(lock, ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    TraceMessageLocked("posted", nullptr, nullptr, Msg, wParam, lParam);
    queue->PostLocked(Stamped(nullptr, Msg, wParam, lParam));
    return TRUE;
}

VOID WINAPI PostQuitMessage(int nExitCode)
{
    UserLock lock(UserMutex());
    auto queue = EnsureCurrentQueueLocked();
    queue->quitPending = true;
    queue->quitCode = nExitCode;
    queue->wake.notify_all();
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg)
{
    // Key presses that stand for a character post WM_CHAR right behind themselves: letters
    // (capitals with Shift), digits, Space, Enter, Esc, Tab and Backspace.
    if (!lpMsg || lpMsg->message != WM_KEYDOWN) return FALSE;
    const UINT key = static_cast<UINT>(lpMsg->wParam);
    char c = 0;
    if (key >= 'A' && key <= 'Z') {
        c = static_cast<char>((GetKeyState(VK_SHIFT) & 0x8000) ? key : key - 'A' + 'a');
    } else if ((key >= '0' && key <= '9') || key == VK_SPACE) {
        c = static_cast<char>(key);
    } else if (key == VK_RETURN) {
        c = '\r';
    } else if (key == VK_ESCAPE) {
        c = 0x1B;
    } else if (key == VK_TAB) {
        c = '\t';
    } else if (key == VK_BACK) {
        c = '\b';
    }
    if (!c) return FALSE;
    return PostMessageA(lpMsg->hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), lpMsg->lParam);
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg)
{
    if (!lpMsg || !lpMsg->hwnd) return 0;
    WNDPROC procedure;
    {
        UserLock lock(UserMutex());
        auto window = FindWindowLocked(lpMsg->hwnd);
        if (!window || window->threadId != CurrentThreadId()) {
            UnlockAndFail(lock, ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        procedure = window->procedure;
    }
    return procedure ? procedure(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam) : 0;
}
