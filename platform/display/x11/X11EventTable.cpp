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
        {ConfigureNotify, &X11Display::OnConfigure},
        {MapNotify, &X11Display::OnMapState},
        {UnmapNotify, &X11Display::OnMapState},
        {VisibilityNotify, &X11Display::OnVisibility},
        {DestroyNotify, &X11Display::OnDestroyed},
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
    const auto at = ScreenPoint(e.window, e.x_root, e.y_root);
    if (!at) return;
    // A drag of the caption moves the window and is no mouse input of the program's.
    if (ownMove) {
        auto it = xsurfaces.find(ownMove->window);
        if (it == xsurfaces.end()) {
            ownMove.reset();
            return;
        }
        const POINT topLeft{at->x - ownMove->offset.x, at->y - ownMove->offset.y};
        XMoveWindow(display, it->second.xid, topLeft.x, topLeft.y);
        MovedTo(ownMove->window, topLeft);
        return;
    }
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
    if (e.button == Button1) {
        leftButtonDown = e.type == ButtonPress;
        if (!leftButtonDown) ownMove.reset();
    }
    const auto at = ScreenPoint(e.window, e.x_root, e.y_root);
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

namespace plat::display {

// The window moved: by the window manager, by a drag, or as asked. Where it is on the root
// is asked of the server, since a reparented window's own event counts from its frame.
void X11Display::OnConfigure(const XEvent& event)
{
    const XConfigureEvent& e = event.xconfigure;
    if (e.window != e.event) return;
    const auto window = SurfaceOf(e.window);
    if (!window) return;
    {
        // A placement of USER's not yet carried out will bring its own event.
        std::lock_guard lock(mutex);
        const Surface* surface = FindLocked(*window);
        if (!surface || NewerPlacementLocked(*window, *surface)) return;
    }
    int x = 0, y = 0;
    ::Window child = 0;
    X11ErrorTrap trap;
    if (!XTranslateCoordinates(display, e.window, connection->Root(), 0, 0, &x, &y, &child) || trap.Failed()) return;
    MovedTo(*window, POINT{x, y});
}

// Mapped or unmapped, by us, by the manager (minimised), or by another client.
void X11Display::OnMapState(const XEvent& event)
{
    const ::Window xid = event.type == MapNotify ? event.xmap.window : event.xunmap.window;
    if ((event.type == MapNotify ? event.xmap.event : event.xunmap.event) != xid) return;
    if (const auto window = SurfaceOf(xid)) ShownChanged(*window, event.type == MapNotify, std::nullopt);
}

void X11Display::OnVisibility(const XEvent& event)
{
    const XVisibilityEvent& e = event.xvisibility;
    if (const auto window = SurfaceOf(e.window))
        ShownChanged(*window, std::nullopt, e.state == VisibilityFullyObscured);
}

// Another client destroyed one of our windows (ours are forgotten before we destroy them):
// USER hears of it as of a close, and nothing is drawn there any more.
void X11Display::OnDestroyed(const XEvent& event)
{
    const XDestroyWindowEvent& e = event.xdestroywindow;
    if (e.window != e.event) return;
    const auto window = SurfaceOf(e.window);
    if (!window) return;
    if (auto it = xsurfaces.find(*window); it != xsurfaces.end()) {
        it->second.image.reset();
        xsurfaces.erase(it);
    }
    byXid.erase(e.window);
    if (ownMove && ownMove->window == *window) ownMove.reset();
    {
        std::lock_guard lock(mutex);
        if (Surface* surface = FindLocked(*window)) {
            surface->xid = 0;
            surface->viewable = false;
            surface->damage.Clear();
        }
    }
    InputEvent input;
    input.kind = InputEvent::Kind::Destroyed;
    input.window = *window;
    Deliver(input);
}

}  // namespace plat::display
