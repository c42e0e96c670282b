#include "platform/user/model/MessageQueue.h"

#include "platform/win32/WinKernel.h"
#include "platform/kernel/DeferredNotifies.h"

#include <algorithm>

namespace plat::user {

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT at)
{
    MSG m{};
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    m.pt = at;
    return m;
}

void MessageQueue::PostLocked(const MSG& message)
{
    posted.push_back(message);
    wake.notify_all();
}

void MessageQueue::MarkInvalidLocked(HWND window)
{
    if (std::find(invalidWindows.begin(), invalidWindows.end(), window) == invalidWindows.end())
        invalidWindows.push_back(window);
    // An animation thread invalidates from InvalidateRect, which holds the wake until USER's
    // lock is let go.
    kernel::NotifyAllOnceUnlocked(std::shared_ptr<kernel::FutexCondition>(shared_from_this(), &wake));
}

void MessageQueue::MarkValidLocked(HWND window) { std::erase(invalidWindows, window); }

void MessageQueue::ForgetWindowLocked(HWND window)
{
    std::erase_if(posted, [&](const MSG& m) { return m.hwnd == window; });
    std::erase(takenAway, window);
    MarkValidLocked(window);
    if (focus == window) focus = nullptr;
    if (active == window) active = nullptr;
}

void MessageQueue::CompleteLocked(SentMessage& sent, LRESULT result)
{
    sent.result = result;
    sent.done = true;
    if (sent.sender) sent.sender->wake.notify_all();
}

}  // namespace plat::user
