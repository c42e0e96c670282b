/*
 * Destroys a window of the calling thread together with the top-level windows it owns there. One
 * locked stretch checks the caller, marks the window, collects the owned handles and hides it. The
 * lock is then released, because the remaining steps can run window procedures: owned windows go
 * first, activation moves on, and the destroy messages come last.
 */
#include "platform/user/model/Destruction.h"
#include "platform/win32/WinKernel.h"
#include "platform/core/HandleTable.h"
#include "platform/core/RectMath.h"
#include "platform/user/model/Activation.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/model/MessageDelivery.h"
#include "platform/user/model/Invalidation.h"
#include "platform/user/model/ThreadQueues.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowComposer.h"
#include "platform/user/model/WindowTree.h"
#include <vector>

using namespace plat::user;

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    std::vector<HWND> owned;
    {
        UserLock lock(UserMutex());
        auto window = FindWindowOrUnlockAndFail(lock, hWnd);
        if (!window) return FALSE;
        if (window->isDesktop || window->threadId != CurrentThreadId()) {
            UnlockAndFail(lock, ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // Called again from a handler of the destruction under way: that one finishes it.
        if (window->destroying) return TRUE;
        // Set before the lock is released, so a nested call finds the mark.
        MarkDestroyingLocked(*window);

        if (window->IsTopLevel()) {
            // Windows of other threads are left out, as the recursive call would refuse them.
            for (const auto& top : DesktopLocked().children)
                if (top->owner == hWnd && top->threadId == window->threadId) owned.push_back(top->handle);
        }
        // Hidden first, without messages of its own, so nothing paints it any more.
        if (window->style & WS_VISIBLE) {
            // Read before the style bit is cleared, while the window still counts as shown.
            const bool shown = IsVisibleLocked(*window);
            window->style &= ~WS_VISIBLE;
            ForgetUpdatesLocked(*window);
            if (window->IsTopLevel()) {
                ConfigureSurfaceLocked(*window);
            } else if (shown) {
                PresentTopLevelAreaLocked(TopLevelOfLocked(*window->parent),
                                          plat::Offset(window->rect, OffsetInTopLevelLocked(*window->parent)));
            }
        }
    }
    // With A owning B and B owning C, C goes first and A last.
    for (HWND w : owned) DestroyWindow(w);
    PassActivationOn(hWnd);
    SendDestroy(hWnd);
    SendNcDestroy(hWnd);
    return TRUE;
}
