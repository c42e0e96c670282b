// The X events the backend answers, one handler each, and the table that routes them.
//
// Input becomes the InputEvents the headless display's Feed gives, so USER's shared code
// sends the same messages for both; nothing here waits for USER or holds the backend's lock
// while it delivers.
#include "platform/display/x11/X11Display.h"

#include "platform/display/x11/X11Keymap.h"

#include <X11/Xutil.h>

namespace plat::display {

void X11Display::Dispatch(const XEvent& event)
{
    struct Route {
        int type;
        void (X11Display::*handle)(const XEvent&);
    };
    static constexpr Route kRoutes[] = {
        {Expose, &X11Display::OnExpose},
        {MotionNotify, &X11Display::OnMotion},
        {ButtonPress, &X11Display::OnButton},
        {ButtonRelease, &X11Display::OnButton},
        {KeyPress, &X11Display::OnKey},
        {KeyRelease, &X11Display::OnKey},
        {ClientMessage, &X11Display::OnClientMessage},
        {PropertyNotify, &X11Display::OnProperty},
        {MappingNotify, &X11Display::OnMapping},
    };
    for (const Route& route : kRoutes) {
        if (route.type == event.type) {
            (this->*route.handle)(event);
            return;
        }
    }
}

// The server lost what the window showed: send it again from the copy.
void X11Display::OnExpose(const XEvent& event)
{
    const XExposeEvent& e = event.xexpose;
    const auto window = SurfaceOf(e.window);
    if (!window) return;
    std::lock_guard lock(mutex);
    Surface* surface = FindLocked(*window);
    if (!surface || !surface->visible) return;
    surface->damage.Add(RECT{e.x, e.y, e.x + e.width, e.y + e.height});
    dirty = true;
}

void X11Display::OnMotion(const XEvent& event)
{
    const XMotionEvent& e = event.xmotion;
    const auto at = ScreenPoint(e.window, e.x, e.y);
    if (!at) return;
    InputEvent input;
    input.kind = InputEvent::Kind::MouseMove;
    input.point = *at;
    Deliver(input);
}

void X11Display::OnButton(const XEvent& event)
{
    const XButtonEvent& e = event.xbutton;
    InputEvent input;
    switch (e.button) {
    case Button1: input.button = InputEvent::Button::Left; break;
    case Button2: input.button = InputEvent::Button::Middle; break;
    case Button3: input.button = InputEvent::Button::Right; break;
    default: return;  // the wheel (4 to 7) and the rest: the program takes no wheel messages
    }
    const auto at = ScreenPoint(e.window, e.x, e.y);
    if (!at) return;
    input.kind = e.type == ButtonPress ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    input.point = *at;
    Deliver(input);
}

void X11Display::OnKey(const XEvent& event)
{
    XKeyEvent e = event.xkey;
    const UINT virtualKey = VirtualKeyOf(XLookupKeysym(&e, 0));
    if (!virtualKey) return;
    InputEvent input;
    input.kind = e.type == KeyPress ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    input.virtualKey = virtualKey;
    Deliver(input);
}

// The window manager's close (ICCCM's WM_DELETE_WINDOW protocol).
void X11Display::OnClientMessage(const XEvent& event)
{
    const XClientMessageEvent& e = event.xclient;
    if (e.message_type != atoms.wmProtocols || e.format != 32 ||
        static_cast<Atom>(e.data.l[0]) != atoms.wmDeleteWindow)
        return;
    const auto window = SurfaceOf(e.window);
    if (!window) return;
    InputEvent input;
    input.kind = InputEvent::Kind::Close;
    input.window = *window;
    Deliver(input);
}

void X11Display::OnProperty(const XEvent& event)
{
    const XPropertyEvent& e = event.xproperty;
    if (e.window != connection->Root() || e.atom != atoms.netWorkarea) return;
    const RECT area = ReadWorkArea();
    std::lock_guard lock(mutex);
    workArea = area;
}

// Another keyboard layout: XLookupKeysym must read the new one.
void X11Display::OnMapping(const XEvent& event)
{
    XMappingEvent e = event.xmapping;
    XRefreshKeyboardMapping(&e);
}

}  // namespace plat::display
