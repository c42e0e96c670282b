#include "platform/user/model/InputRouter.h"

#include "platform/win32/WinKernel.h"

#include "platform/user/model/CursorState.h"
#include "platform/user/model/MessageDelivery.h"
#include "platform/user/model/MessageTrace.h"
#include "platform/user/model/Screen.h"
#include "platform/user/model/ThreadQueues.h"
#include "platform/user/model/WindowTree.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <optional>
#include <vector>

namespace plat::user {

namespace {

using Kind = display::InputEvent::Kind;
using Button = display::InputEvent::Button;

// The press a second one may make a double-click of.
struct LastPress {
    HWND window = nullptr;
    Button button = Button::Left;
    POINT at{0, 0};
    DWORD time = 0;
};

struct InputState {
    HWND foreground = nullptr;
    HWND capture = nullptr;
    std::bitset<256> keys;  // by virtual key, as delivered
    std::optional<LastPress> lastPress;
};

InputState& StateLocked()
{
    // Allocated once and never freed, so it stays usable while the process shuts down.
    static auto* state = new InputState;
    return *state;
}

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool IsMouse(Kind kind) { return kind == Kind::MouseMove || kind == Kind::ButtonDown || kind == Kind::ButtonUp; }

// The windows that may take the point, in the order WindowFromPoint asks them: the deepest
// child first, then its siblings below, then its parent, up to the top-level window. A
// disabled window ends the search: it takes the point itself.
struct Candidate {
    HWND window;
    bool disabled;
};

// Lock held. True means a disabled window has ended the search, which stops the loops of the outer
// calls too.
bool CandidatesLocked(const Window& parent, POINT p, std::vector<Candidate>& out)
{
    for (const auto& child : parent.children) {
        if (!(child->style & WS_VISIBLE) || !Contains(ScreenRectLocked(*child), p)) continue;
        if (child->style & WS_DISABLED) {
            out.push_back({child->handle, true});
            return true;
        }
        const POINT origin = ClientOriginLocked(*child);
        const RECT client{origin.x, origin.y, origin.x + child->ClientWidth(), origin.y + child->ClientHeight()};
        // Over a border or caption the point is outside the client area, so the children are not
        // asked but the window itself is still listed.
        if (Contains(client, p) && CandidatesLocked(*child, p, out)) return true;
        out.push_back({child->handle, false});
    }
    return false;
}

UINT ClientMessage(const display::InputEvent& event)
{
    if (event.kind == Kind::MouseMove) return WM_MOUSEMOVE;
    const bool down = event.kind == Kind::ButtonDown;
    switch (event.button) {
    case Button::Left: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Button::Right: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Button::Middle: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    return WM_MOUSEMOVE;
}

// The double-click twin of a button-down message (WM_LBUTTONDBLCLK for WM_LBUTTONDOWN, ...).
UINT DoubleClickMessage(UINT downMessage) { return downMessage + 2; }

// Lock held. Whether this press of a client area makes a double-click of the last one; it
// becomes the last press itself unless it does.
bool IsDoubleClickLocked(const Window& window, const display::InputEvent& event)
{
    auto& last = StateLocked().lastPress;
    const bool twin = last && last->window == window.handle && last->button == event.button &&
                      event.time - last->time <= kDoubleClickMillis &&
                      std::abs(event.point.x - last->at.x) <= kDoubleClickWidth / 2 &&
                      std::abs(event.point.y - last->at.y) <= kDoubleClickHeight / 2 &&
                      (window.windowClass->style & CS_DBLCLKS);
    if (twin) {
        last.reset();
    } else {
        last = LastPress{window.handle, event.button, event.point, event.time};
    }
    return twin;
}

// The non-client twin of a client mouse message (WM_NCMOUSEMOVE for WM_MOUSEMOVE, ...).
UINT NonClientMessage(UINT clientMessage) { return clientMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE; }

WPARAM ButtonFlagsLocked()
{
    const auto& keys = StateLocked().keys;
    WPARAM flags = 0;
    if (keys[0x01]) flags |= MK_LBUTTON;  // VK_LBUTTON
    if (keys[0x02]) flags |= MK_RBUTTON;  // VK_RBUTTON
    if (keys[0x04]) flags |= MK_MBUTTON;  // VK_MBUTTON
    if (keys[VK_SHIFT]) flags |= MK_SHIFT;
    if (keys[VK_CONTROL]) flags |= MK_CONTROL;
    return flags;
}

UINT ButtonKey(Button button) { return button == Button::Left ? 0x01 : button == Button::Right ? 0x02 : 0x04; }

// A mouse message stamped with the time its input came in.
MSG MouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT at, DWORD time)
{
    MSG m = MakeMessage(window, message, wParam, lParam, at);
    if (time) m.time = time;
    return m;
}

// No lock held. A mouse event for the window that has the mouse captured: its client
// message, wherever the pointer is.
bool TranslateCaptured(const display::InputEvent& event, HWND capture, MSG& out)
{
    const POINT p = event.point;
    WPARAM flags = 0;
    POINT client = p;
    {
        UserLock lock(UserMutex());
        auto window = FindWindowLocked(capture);
        if (!window) return false;
        flags = ButtonFlagsLocked();
        const POINT origin = ClientOriginLocked(*window);
        client = POINT{p.x - origin.x, p.y - origin.y};
        StateLocked().lastPress.reset();
    }
    out = MouseMessage(capture, ClientMessage(event), flags, MAKELPARAM(client.x, client.y), p, event.time);
    return true;
}

// No lock held. Hit testing and WM_SETCURSOR for a mouse event, then its message.
bool TranslateMouse(const display::InputEvent& event, MSG& out)
{
    HWND capture = nullptr;
    {
        UserLock lock(UserMutex());
        capture = CaptureLocked();
    }
    if (capture) return TranslateCaptured(event, capture, out);

    const POINT p = event.point;
    std::vector<Candidate> candidates;
    {
        UserLock lock(UserMutex());
        CandidatesLocked(DesktopLocked(), p, candidates);
    }
    HWND target = nullptr;
    LRESULT hit = HTNOWHERE;
    for (const Candidate& c : candidates) {
        if (c.disabled) {
            target = c.window;
            hit = HTERROR;
            break;
        }
        hit = Send(c.window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
        if (hit != HTTRANSPARENT && IsWindow(c.window)) {
            target = c.window;
            break;
        }
    }
    if (!target) return false;

    const UINT clientMessage = ClientMessage(event);
    Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(static_cast<WORD>(hit), clientMessage));
    if (hit == HTERROR || !IsWindow(target)) return false;

    HWND topLevel = nullptr;
    WPARAM flags = 0;
    POINT client = p;
    bool doubleClick = false;
    {
        UserLock lock(UserMutex());
        auto window = FindWindowLocked(target);
        if (!window) return false;
        topLevel = TopLevelOfLocked(*window).handle;
        flags = ButtonFlagsLocked();
        const POINT origin = ClientOriginLocked(*window);
        client = POINT{p.x - origin.x, p.y - origin.y};
        if (event.kind == Kind::ButtonDown) {
            if (hit == HTCLIENT) {
                doubleClick = IsDoubleClickLocked(*window, event);
            } else {
                StateLocked().lastPress.reset();
            }
        }
    }
    if (event.kind == Kind::ButtonDown && GetActiveWindow() != topLevel) SetActiveWindow(topLevel);

    if (hit == HTCLIENT) {
        const UINT message = doubleClick ? DoubleClickMessage(clientMessage) : clientMessage;
        out = MouseMessage(target, message, flags, MAKELPARAM(client.x, client.y), p, event.time);
    } else {
        out = MouseMessage(target, NonClientMessage(clientMessage), static_cast<WPARAM>(hit), MAKELPARAM(p.x, p.y), p,
                           event.time);
    }
    return true;
}

// No lock held. A key goes to the focus, else to the active window. `altDown` and
// `controlDown` as the event leaves them.
bool TranslateKey(const display::InputEvent& event, bool wasDown, bool altDown, bool controlDown, MSG& out)
{
    HWND target = GetFocus();
    if (!target) target = GetActiveWindow();
    if (!target) return false;
    const bool down = event.kind == Kind::KeyDown;
    // Repeat count 1; bit 29 Alt held; bit 30 the key's previous state, bit 31 set for a release.
    LPARAM flags = 1;
    if (altDown) flags |= LPARAM{1} << 29;
    if (wasDown) flags |= LPARAM{1} << 30;
    if (!down) flags |= LPARAM{1} << 31;
    // Alt with Ctrl is AltGr on many keyboards: keys as usual.
    const bool system = (altDown || event.virtualKey == VK_MENU) && !controlDown;
    const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    POINT at{0, 0};
    GetCursorPos(&at);
    out = MakeMessage(target, message, event.virtualKey, flags, at);
    return true;
}

// The window system moved a top-level window: USER follows, with the messages of a move, and
// the display, which did it, is not asked to do it again.
void MoveAsTheSystemDid(HWND hWnd, POINT topLeft)
{
    {
        UserLock lock(UserMutex());
        Window* window = WindowLocked(hWnd);
        if (!window || !window->IsTopLevel()) return;
        window->placedBySystem = topLeft;
    }
    SetWindowPos(hWnd, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UserLock lock(UserMutex());
    if (Window* window = WindowLocked(hWnd)) window->placedBySystem.reset();
}

}  // namespace

void DeliverInput(const display::InputEvent& event)
{
    UserLock lock(UserMutex());
    std::shared_ptr<MessageQueue> queue;
    if (IsMouse(event.kind)) {
        const SIZE screen = Screen().ScreenSize();
        CursorState& cursor = CursorLocked();
        cursor.position = POINT{std::clamp<LONG>(event.point.x, 0, screen.cx - 1),
                                std::clamp<LONG>(event.point.y, 0, screen.cy - 1)};
        cursor.placed = true;
        if (auto captured = FindWindowLocked(StateLocked().capture)) queue = QueueOfThreadLocked(captured->threadId);
        for (const auto& top : DesktopLocked().children) {
            if (queue) break;
            if ((top->style & WS_VISIBLE) && Contains(ScreenRectLocked(*top), cursor.position)) {
                queue = QueueOfThreadLocked(top->threadId);
                break;
            }
        }
    } else if (event.kind == Kind::Close || event.kind == Kind::Moved || event.kind == Kind::Destroyed ||
               (event.kind == Kind::Foreground && event.window)) {
        if (auto window = FindWindowLocked(event.window)) queue = QueueOfThreadLocked(window->threadId);
    } else if (auto window = FindWindowLocked(StateLocked().foreground)) {
        queue = QueueOfThreadLocked(window->threadId);
    }
    if (!queue || queue->retired) return;

    display::InputEvent queued = event;
    queued.time = GetTickCount();
    if (IsMouse(event.kind)) queued.point = CursorLocked().position;
    // As on the platform, moves that pile up are read as one move to the latest point.
    const bool sameMove = queued.kind == Kind::Moved && !queue->input.empty() &&
                          queue->input.back().kind == Kind::Moved && queue->input.back().window == queued.window;
    if (sameMove ||
        (queued.kind == Kind::MouseMove && !queue->input.empty() && queue->input.back().kind == Kind::MouseMove)) {
        queue->input.back() = queued;
    } else {
        queue->input.push_back(queued);
    }
    queue->wake.notify_all();
}

bool TakeInputLocked(UserLock& lock, MessageQueue& queue, MSG& out)
{
    while (!queue.input.empty()) {
        const display::InputEvent event = queue.input.front();
        queue.input.pop_front();

        // The key state changes as the input is read, so GetKeyState in a handler tells what
        // the message it handles left.
        bool wasDown = false;
        auto& keys = StateLocked().keys;
        const bool key = event.kind == Kind::KeyDown || event.kind == Kind::KeyUp;
        if (event.kind == Kind::ButtonDown || event.kind == Kind::ButtonUp) {
            keys[ButtonKey(event.button)] = event.kind == Kind::ButtonDown;
        } else if (key && event.virtualKey < 256) {
            wasDown = keys[event.virtualKey];
            keys[event.virtualKey] = event.kind == Kind::KeyDown;
        }
        const bool altDown = keys[VK_MENU];
        const bool controlDown = keys[VK_CONTROL];

        lock.unlock();
        bool got = false;
        if (IsMouse(event.kind)) {
            got = TranslateMouse(event, out);
        } else if (event.kind == Kind::Moved) {
            MoveAsTheSystemDid(event.window, event.point);
        } else if (event.kind == Kind::Foreground) {
            // The active window's caption shows whether the program has the keyboard.
            if (HWND active = GetActiveWindow()) Send(active, WM_NCACTIVATE, event.window ? TRUE : FALSE, 0);
        } else if (event.kind == Kind::Close || event.kind == Kind::Destroyed) {
            // A window taken away ends as its close would, disabled or not: it cannot stay.
            if (IsWindow(event.window) && (event.kind == Kind::Destroyed || IsWindowEnabled(event.window))) {
                POINT at{0, 0};
                GetCursorPos(&at);
                out = MakeMessage(event.window, WM_SYSCOMMAND, SC_CLOSE, 0, at);
                got = true;
            }
        } else {
            got = TranslateKey(event, wasDown, altDown, controlDown, out);
        }
        if (got) TraceInputMessage(out);
        lock.lock();
        if (got) return true;
    }
    return false;
}

// Lock held. Key events delivered from now on go to this window's thread; those already queued
// stay where they are.
void SetForegroundLocked(HWND window)
{
    StateLocked().foreground = window;
    // A window system sends key presses only to the window that has its focus.
    if (window) Screen().ActivateSurface(window);
}

// Tells the state as of the input read so far: a press still waiting in a queue does not count.
// Codes from 256 up read as not pressed.
bool KeyDownLocked(UINT virtualKey) { return virtualKey < 256 && StateLocked().keys[virtualKey]; }

HWND CaptureLocked()
{
    HWND& capture = StateLocked().capture;
    if (capture && !FindWindowLocked(capture)) capture = nullptr;
    return capture;
}

void SetCaptureLocked(HWND window) { StateLocked().capture = window; }

}  // namespace plat::user
