/*
 * Hands activation on from a window that is losing it. The choice is made under USER's lock, which
 * the inner block releases before SetActiveWindow, since that call sends messages to window
 * procedures.
 */
#include "platform/user/model/Activation.h"
#include "platform/win32/WinKernel.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/model/MessageDelivery.h"
#include "platform/user/model/ThreadQueues.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowTree.h"

namespace plat::user {

void PassActivationOn(HWND lost)
{
    HWND next = nullptr;
    {
        UserLock lock(UserMutex());
        auto queue = QueueOfThreadLocked(CurrentThreadId());
        // Activation that already sits on another window stays there.
        if (!queue || queue->active != lost) return;
        auto window = FindWindowLocked(lost);
        auto owner = window ? FindWindowLocked(window->owner) : nullptr;
        if (owner && IsVisibleLocked(*owner) && !(owner->style & WS_DISABLED)) next = owner->handle;
    }
    SetActiveWindow(next);
}

}  // namespace plat::user
