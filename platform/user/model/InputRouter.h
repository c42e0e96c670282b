// Input from the display, routed as the platform routes hardware input.
//
// Mouse input goes to the thread of the top-level window under the pointer, keys to the
// thread whose window was activated last (the foreground), a close request to the window's
// own thread. Each thread turns its input into messages when it looks for messages, so hit
// testing and WM_SETCURSOR run on the thread that owns the windows, in order with the rest
// of its messages:
// - the pointer's window is found as WindowFromPoint finds it, asking WM_NCHITTEST; a
//   disabled window (or one inside a disabled window) takes the point with HTERROR;
// - WM_SETCURSOR goes to that window with the hit code and the mouse message's number;
// - a window that answered HTERROR gets nothing more: a disabled window takes no input;
// - else the mouse message follows: the client message (client coordinates) over
//   HTCLIENT, the non-client one (screen coordinates, the hit code in wParam) elsewhere;
//   a button going down activates the window's top-level window first;
// - keys go to the thread's focus window, else its active window;
// - a close request becomes WM_SYSCOMMAND with SC_CLOSE, unless the window is disabled; a
//   window the window system lost (another client destroyed it) gets it all the same;
// - the desktop's keyboard focus leaving the program, or coming back, becomes WM_NCACTIVATE
//   for the active window of the thread that had the keys;
// - a move the window system made becomes the window's new place (SetWindowPos), in order
//   with the input around it, so hit testing follows where the window really is.
#pragma once

#include "platform/display/InputEvent.h"
#include "platform/user/model/MessageQueue.h"
#include "platform/user/model/UserLock.h"

namespace plat::user {

// Any thread, no lock held: queues the event for the thread that is to have it.
void DeliverInput(const display::InputEvent& event);

// Lock held, on the queue's own thread. Turns the queue's pending input into the next input
// message; false when the input gave no message (the lock is released while messages are
// sent, so the queue may have changed when this returns).
bool TakeInputLocked(UserLock& lock, MessageQueue& queue, MSG& out);

// Lock held. The window activated last, on any thread.
void SetForegroundLocked(HWND window);

// Lock held. Whether the key is down, as the input seen so far leaves it.
bool KeyDownLocked(UINT virtualKey);

}  // namespace plat::user
