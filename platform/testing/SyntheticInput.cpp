#include "platform/testing/SyntheticInput.h"

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/user/model/Screen.h"
#include "platform/user/model/ThreadQueues.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowTree.h"

#include <algorithm>

namespace plat::testing {

namespace {

using display::InputEvent;

bool Feed(const InputEvent& event)
{
    // The cast is the test for the headless display: any other backend yields null, and the event
    // is dropped with false.
    auto* headless = dynamic_cast<display::HeadlessDisplay*>(&user::Screen());
    if (!headless) return false;
    headless->Feed(event);
    return true;
}

InputEvent Mouse(InputEvent::Kind kind, POINT at, bool right = false)
{
    InputEvent e;
    e.kind = kind;
    e.point = at;
    e.button = right ? InputEvent::Button::Right : InputEvent::Button::Left;
    return e;
}

InputEvent Key(InputEvent::Kind kind, UINT vk)
{
    InputEvent e;
    e.kind = kind;
    e.virtualKey = vk;
    return e;
}

}  // namespace

bool MoveMouse(POINT screen) { return Feed(Mouse(InputEvent::Kind::MouseMove, screen)); }

bool MouseButton(POINT screen, bool down, bool right)
{
    return Feed(Mouse(down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp, screen, right));
}

// Three events in order: move, left down, left up. A failed step stops the ones after it.
bool Click(POINT screen) { return MoveMouse(screen) && MouseButton(screen, true) && MouseButton(screen, false); }

bool KeyDown(UINT virtualKey) { return Feed(Key(InputEvent::Kind::KeyDown, virtualKey)); }
bool KeyUp(UINT virtualKey) { return Feed(Key(InputEvent::Kind::KeyUp, virtualKey)); }
bool PressKey(UINT virtualKey) { return KeyDown(virtualKey) && KeyUp(virtualKey); }

bool RequestClose(HWND topLevel)
{
    InputEvent e;
    e.kind = InputEvent::Kind::Close;
    e.window = topLevel;
    return Feed(e);
}

bool MoveAsTheWindowManager(HWND topLevel, POINT topLeft)
{
    InputEvent e;
    e.kind = InputEvent::Kind::Moved;
    e.window = topLevel;
    e.point = topLeft;
    return Feed(e);
}

bool MoveDesktopFocus(HWND topLevel)
{
    InputEvent e;
    e.kind = InputEvent::Kind::Foreground;
    e.window = topLevel;
    return Feed(e);
}

bool DestroyFromOutside(HWND topLevel)
{
    InputEvent e;
    e.kind = InputEvent::Kind::Destroyed;
    e.window = topLevel;
    return Feed(e);
}

bool WaitUntilSettled(DWORD threadId, std::chrono::milliseconds safety)
{
    user::UserLock lock(user::UserMutex());
    // The wait releases the user lock while it sleeps and holds it whenever the condition runs, so
    // the queue and window state are read as one snapshot. A thread without a queue counts as
    // unsettled, so an unknown id ends in false after the timeout.
    return user::QueueSettled().wait_for(lock, safety, [&] {
        auto queue = user::QueueOfThreadLocked(threadId);
        if (!queue || !queue->waiting || !queue->input.empty() || !queue->posted.empty() || !queue->incoming.empty())
            return false;
        // A window made invalid since the thread began to wait is still to be painted.
        return std::none_of(queue->invalidWindows.begin(), queue->invalidWindows.end(), [](HWND handle) {
            // Handles whose window is gone, hidden or has an empty update region do not hold up
            // settling.
            auto window = user::FindWindowLocked(handle);
            return window && !window->update.Empty() && user::IsVisibleLocked(*window);
        });
    });
}

}  // namespace plat::testing
