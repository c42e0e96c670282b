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
    ForgetFoundLocked(window.handle);
    if (window.windowClass) --window.windowClass->windowCount;
    if (auto queue = QueueOfThreadLocked(window.threadId)) queue->ForgetWindowLocked(window.handle);
    for (const auto& top : DesktopLocked().children)
        if (top->owner == window.handle) top->owner = nullptr;
}

// Unlinks a window (and whatever is still below it) and tells the display. Lock held.
void RemoveFromTreeLocked(Window& window)
{
    std::vector<std::shared_ptr<Window>> tree;
    // The tree, parent, area and visibility are read before UnlinkLocked, because they depend on
    // the links it cuts.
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
        PresentTopLevelAreaLocked(TopLevelOfLocked(*parent), Offset(area, OffsetInTopLevelLocked(*parent)));
    }
    window.parent = nullptr;
}

}  // namespace

void SendDestroy(HWND handle)
{
    Send(handle, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    // The window's own WM_DESTROY handler may already have ended it, and then there is nothing
    // left to walk.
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
    // Looked up afresh, since the window may have gone while its last message ran.
    if (auto window = FindWindowLocked(handle)) RemoveFromTreeLocked(*window);
}

void MarkDestroyingLocked(Window& window)
{
    window.destroying = true;
    for (const auto& child : window.children) MarkDestroyingLocked(*child);
}

void DiscardThreadWindowsLocked(DWORD threadId)
{
    std::vector<std::shared_ptr<Window>> all;
    CollectTreeLocked(DesktopLocked(), all);
    for (const auto& window : all) {
        if (window->isDesktop || window->threadId != threadId) continue;
        // Removing a window also forgets its descendants, which may come later in this list; the
        // lookup skips them. The list's shares keep their objects valid until then.
        if (FindWindowLocked(window->handle)) RemoveFromTreeLocked(*window);
    }
}

void AbandonCreation(HWND window)
{
    {
        UserLock lock(UserMutex());
        auto found = FindWindowLocked(window);
        if (!found) return;
        // Marked before any message goes out, so the procedures already run with the flag set.
        MarkDestroyingLocked(*found);
    }
    SendNcDestroy(window);
}

}  // namespace plat::user
