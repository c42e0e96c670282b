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
// - a second press of the same button on the same window, within the double-click time and
//   rectangle of the first, is a double-click (WM_LBUTTONDBLCLK, ...) when the window's class
//   has CS_DBLCLKS, and a plain press otherwise; the press after a double-click starts anew;
// - while a window has the mouse captured (SetCapture), every mouse message goes to it in its
//   client coordinates, with no hit testing and no WM_SETCURSOR;
// - keys go to the thread's focus window, else its active window; while Alt is down (and
//   Ctrl is not) they come as WM_SYSKEYDOWN and WM_SYSKEYUP, the Alt key's own too, with
//   the context bit (29) set while Alt is down;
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

// Lock held. The window that has the mouse captured, or null; and setting it (null releases).
HWND CaptureLocked();
void SetCaptureLocked(HWND window);

// The double-click time (ms) and rectangle (pixels, centred on the first press).
inline constexpr UINT kDoubleClickMillis = 500;
inline constexpr int kDoubleClickWidth = 4;
inline constexpr int kDoubleClickHeight = 4;

}  // namespace plat::user
