/*
 * Changes a window's update region and then brings the owner thread's list of invalid windows into
 * line with it. Where a region may have changed, MarkLocked follows, so the list names a window
 * only while there is something in its region.
 */
#include "platform/user/model/Invalidation.h"

#include "platform/user/model/ThreadQueues.h"
#include "platform/user/model/WindowTree.h"

namespace plat::user {

namespace {

void MarkLocked(Window& window)
{
    auto queue = QueueOfThreadLocked(window.threadId);
    if (!queue) return;
    if (window.update.Empty()) {
        queue->MarkValidLocked(window.handle);
    } else {
        queue->MarkInvalidLocked(window.handle);
    }
}

}  // namespace

bool InvalidateLocked(Window& window, const RECT* clientArea, bool erase)
{
    if (window.isDesktop || !IsVisibleLocked(window)) return false;
    const RECT client = window.ClientRect();
    // When Add reports no growth the thread is not woken and its list stays as it was.
    if (!window.update.Add(clientArea ? *clientArea : client, client, erase)) return false;
    MarkLocked(window);
    return true;
}

void ValidateLocked(Window& window, const RECT* clientArea)
{
    if (clientArea) {
        window.update.Subtract(*clientArea);
    } else {
        window.update.Clear();
    }
    MarkLocked(window);
}

void InvalidateTreeLocked(Window& root)
{
    if (!IsVisibleLocked(root)) return;
    InvalidateLocked(root, nullptr, true);
    for (const auto& child : root.children)
        if (child->style & WS_VISIBLE) InvalidateTreeLocked(*child);
}

void ForgetUpdatesLocked(Window& root)
{
    root.update.Clear();
    MarkLocked(root);
    // Goes into every child whatever its WS_VISIBLE bit, unlike InvalidateTreeLocked.
    for (const auto& child : root.children) ForgetUpdatesLocked(*child);
}

}  // namespace plat::user
