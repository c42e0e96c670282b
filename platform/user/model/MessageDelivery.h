// How a message reaches a window procedure.
//
// A procedure always runs on the thread that owns its window. A message sent from that
// thread is a plain call; one sent from another thread is queued to the owner, and the
// sender blocks until it has run, running meanwhile what others send to it, so two threads
// that send to each other do not deadlock.
#pragma once

#include "platform/user/model/MessageQueue.h"
#include "platform/user/model/UserLock.h"

namespace plat::user {

// Calls the window's current procedure on this thread; 0 when the window is gone.
// No lock held.
LRESULT CallProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// SendMessageA. No lock held.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the oldest message sent to this queue's thread from elsewhere; false when none
// waits. The lock is released while the procedure runs.
bool RunIncomingLocked(UserLock& lock, MessageQueue& queue);

}  // namespace plat::user
