// The trace's user channel for messages: one line a message sent or posted, naming the window
// it went to (handle and class), so that ANIMORA_TRACE=user shows a window's traffic.
#pragma once

#include "platform/core/Trace.h"
#include "platform/user/model/Window.h"
#include "platform/win32/WinTypes.h"

namespace plat::user {

// The line itself, for TraceMessageLocked.
void WriteMessageLineLocked(const char* how, HWND handle, const Window* window, UINT message, WPARAM wParam,
                            LPARAM lParam);

// With USER's lock held; `window` null for a message to a thread. Every message passes here:
// with the channel off it costs one test, inline.
inline void TraceMessageLocked(const char* how, HWND handle, const Window* window, UINT message, WPARAM wParam,
                               LPARAM lParam)
{
    if (trace::On(trace::Channel::User)) [[unlikely]]
        WriteMessageLineLocked(how, handle, window, message, wParam, lParam);
}

// The input channel's line for a message that input became. Cheap when the channel is off.
void TraceInputMessage(const MSG& message);

// The message's name for the common ones ("WM_PAINT"), else null.
const char* MessageName(UINT message);

}  // namespace plat::user
