#include "platform/user/model/MessageDelivery.h"

#include "platform/win32/WinKernel.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/model/MessageTrace.h"
#include "platform/user/model/ThreadQueues.h"
#include "platform/user/model/WindowTree.h"

namespace plat::user {

LRESULT CallProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC procedure = nullptr;
    {
        UserLock lock(UserMutex());
        auto target = FindWindowLocked(window);
        if (!target) return 0;
        // Copied while the lock is held, as the window may be gone once it is released.
        procedure = target->procedure;
    }
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    UserLock lock(UserMutex());
    Window* target = WindowOrUnlockAndFail(lock, window);
    if (!target) return 0;
    TraceMessageLocked("sent", window, target, message, wParam, lParam);
    const DWORD self = CurrentThreadId();
    // The desktop belongs to no thread of ours: its default procedure runs anywhere.
    if (target->threadId == self || target->threadId == 0) {
        WNDPROC procedure = target->procedure;
        lock.unlock();
        return procedure ? procedure(window, message, wParam, lParam) : 0;
    }

    auto owner = QueueOfThreadLocked(target->threadId);
    if (!owner || owner->retired) return 0;
    auto mine = EnsureCurrentQueueLocked();
    auto sent = std::make_shared<SentMessage>();
    sent->window = window;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = mine;
    owner->incoming.push_back(sent);
    owner->wake.notify_all();
    while (!sent->done) {
        if (RunIncomingLocked(lock, *mine)) continue;
        mine->wake.wait(lock);
    }
    return sent->result;
}

bool RunIncomingLocked(UserLock& lock, MessageQueue& queue)
{
    if (queue.incoming.empty()) return false;
    std::shared_ptr<SentMessage> sent = std::move(queue.incoming.front());
    // Removed before the unlock, so that a procedure that sends in turn finds the next message and
    // not this one.
    queue.incoming.pop_front();
    lock.unlock();
    LRESULT result = CallProcedure(sent->window, sent->message, sent->wParam, sent->lParam);
    lock.lock();
    MessageQueue::CompleteLocked(*sent, result);
    return true;
}

}  // namespace plat::user
