// The message queue of one thread.
//
// A thread gets a queue when it first creates a window or looks for messages. What it holds,
// in the order GetMessageA hands it out: messages sent from other threads (run, never
// returned), posted messages, input, the quit request, then WM_PAINT for each invalid window.
// Every member is guarded by USER's lock; `wake` is waited on with that lock.
#pragma once

#include "platform/win32/WinUser.h"
#include "platform/display/InputEvent.h"
#include "platform/kernel/FutexCondition.h"

#include <deque>
#include <memory>
#include <vector>

namespace plat::user {

class MessageQueue;

// A message as GetMessageA hands it out: stamped with the tick count now and the point given
// (where the cursor was, for a posted message; where the input happened, for input).
MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT at);

// A message sent from another thread, waiting for the owner thread to run it.
struct SentMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;
    std::shared_ptr<MessageQueue> sender;  // woken when done
};

class MessageQueue : public std::enable_shared_from_this<MessageQueue> {
public:
    explicit MessageQueue(DWORD ownerThread) : threadId(ownerThread) {}

    const DWORD threadId;
    // Woken for every frame an animation thread invalidates: the futex condition, which
    // wakes the thread once, not again on a mutex of its own.
    kernel::FutexCondition wake;

    std::deque<std::shared_ptr<SentMessage>> incoming;
    std::deque<MSG> posted;
    // Mouse and keyboard input not yet turned into messages, oldest first.
    std::deque<display::InputEvent> input;
    bool quitPending = false;
    int quitCode = 0;
    // Windows of this thread whose update region is not empty, oldest first.
    std::vector<HWND> invalidWindows;
    // Windows the window system took away whose close has been handed out: what the close
    // left of one is destroyed on the next look, since it cannot stay.
    std::deque<HWND> takenAway;

    // Keyboard focus and the active window, as seen by this thread.
    HWND focus = nullptr;
    HWND active = nullptr;

    // The thread waits in GetMessageA with nothing to hand out.
    bool waiting = false;

    // The thread has ended: nothing more is queued here.
    bool retired = false;

    void PostLocked(const MSG& message);
    void MarkInvalidLocked(HWND window);
    void MarkValidLocked(HWND window);
    // Drops what the queue holds for a window that is going away.
    void ForgetWindowLocked(HWND window);
    // Finishes a sent message with this result and wakes its sender.
    static void CompleteLocked(SentMessage& sent, LRESULT result);
};

}  // namespace plat::user
