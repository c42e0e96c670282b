// DestroyWindow, in the platform's order of messages: owned windows go first; then
// WM_DESTROY to the window and to its descendants, parents first; then WM_NCDESTROY to the
// descendants, children first, and to the window last. Each window leaves the handle table
// right after its own WM_NCDESTROY.
#include "DestroyWindow.h"

#include "../api/WinKernel.h"
#include "../core/HandleTable.h"
#include "Activation.h"
#include "CallFailure.h"
#include "MessageDelivery.h"
#include "Painting.h"
#include "ThreadQueues.h"
#include "UserLock.h"
#include "WindowComposer.h"
#include "WindowTree.h"

#include <vector>

namespace plat::user {

namespace {

// The window's children as they are now, for messages sent without the lock; false when
// the window is gone.
bool ChildHandles(HWND handle, std::vector<HWND>& out)
{
    UserLock lock(UserMutex());
    auto window = FindWindowLocked(handle);
    if (!window) return false;
    for (const auto& child : window->children) out.push_back(child->handle);
    return true;
}

// Takes the window out of the table and its queue's care. Lock held.
void ForgetLocked(Window& window)
{
    HandleTable::Get().Remove<Window>(window.handle);
    if (window.windowClass) --window.windowClass->windowCount;
    if (auto queue = QueueOfThreadLocked(window.threadId)) queue->ForgetWindowLocked(window.handle);
    for (const auto& top : DesktopLocked().children)
        if (top->owner == window.handle) top->owner = nullptr;
}

// Unlinks a window (and whatever is still below it) and tells the display. Lock held.
void RemoveFromTreeLocked(Window& window)
{
    std::vector<std::shared_ptr<Window>> tree;
    CollectTreeLocked(window, tree);
    const bool topLevel = window.IsTopLevel();
    Window* parent = window.parent;
    const RECT area = window.rect;
    const bool shown = IsVisibleLocked(window);
    auto kept = UnlinkLocked(window);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) ForgetLocked(**it);
    if (topLevel) {
        RemoveSurfaceLocked(window);
    } else if (parent && shown) {
        // The parent's pixels show again where the child was.
        POINT at = OffsetInTopLevelLocked(*parent);
        PresentTopLevelAreaLocked(TopLevelOfLocked(*parent), RECT{area.left + at.x, area.top + at.y,
                                                                  area.right + at.x, area.bottom + at.y});
    }
    window.parent = nullptr;
}

void SendDestroy(HWND handle)
{
    Send(handle, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    if (!ChildHandles(handle, children)) return;
    for (HWND child : children) SendDestroy(child);
}

void SendNcDestroy(HWND handle)
{
    std::vector<HWND> children;
    if (!ChildHandles(handle, children)) return;
    for (HWND child : children) SendNcDestroy(child);
    Send(handle, WM_NCDESTROY, 0, 0);

    UserLock lock(UserMutex());
    if (auto window = FindWindowLocked(handle)) RemoveFromTreeLocked(*window);
}

void MarkDestroyingLocked(Window& window)
{
    window.destroying = true;
    for (const auto& child : window.children) MarkDestroyingLocked(*child);
}

}  // namespace

void DiscardThreadWindowsLocked(DWORD threadId)
{
    std::vector<std::shared_ptr<Window>> all;
    CollectTreeLocked(DesktopLocked(), all);
    for (const auto& window : all) {
        if (window->isDesktop || window->threadId != threadId) continue;
        if (FindWindowLocked(window->handle)) RemoveFromTreeLocked(*window);
    }
}

void AbandonCreation(HWND window)
{
    {
        UserLock lock(UserMutex());
        auto found = FindWindowLocked(window);
        if (!found) return;
        MarkDestroyingLocked(*found);
    }
    SendNcDestroy(window);
}

}  // namespace plat::user

using namespace plat::user;

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    std::vector<HWND> owned;
    {
        UserLock lock(UserMutex());
        auto window = FindWindowOrFail(lock, hWnd);
        if (!window) return FALSE;
        if (window->isDesktop || window->threadId != CurrentThreadId()) {
            UnlockAndFail(lock, ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // Called again from a handler of the destruction under way: that one finishes it.
        if (window->destroying) return TRUE;
        MarkDestroyingLocked(*window);

        if (window->IsTopLevel()) {
            for (const auto& top : DesktopLocked().children)
                if (top->owner == hWnd && top->threadId == window->threadId) owned.push_back(top->handle);
        }
        // Hidden first, without messages of its own, so nothing paints it any more.
        if (window->style & WS_VISIBLE) {
            const bool shown = IsVisibleLocked(*window);
            window->style &= ~WS_VISIBLE;
            ForgetUpdatesLocked(*window);
            if (window->IsTopLevel()) {
                ConfigureSurfaceLocked(*window);
            } else if (shown) {
                POINT at = OffsetInTopLevelLocked(*window->parent);
                const RECT& r = window->rect;
                PresentTopLevelAreaLocked(TopLevelOfLocked(*window->parent),
                                          RECT{r.left + at.x, r.top + at.y, r.right + at.x, r.bottom + at.y});
            }
        }
    }
    for (HWND w : owned) DestroyWindow(w);
    PassActivationOn(hWnd);
    SendDestroy(hWnd);
    SendNcDestroy(hWnd);
    return TRUE;
}
