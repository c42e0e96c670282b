// The X events the backend answers, one handler each, and the table that routes them.
//
// Input becomes the InputEvents the headless display's Feed gives, so USER's shared code
// sends the same messages for both; nothing here waits for USER or holds the backend's lock
// while it delivers.
#include "platform/display/x11/X11Display.h"

#include "platform/core/Trace.h"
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
        {ReparentNotify, &X11Display::OnReparent},
        {MapNotify, &X11Display::OnMapState},
        {UnmapNotify, &X11Display::OnMapState},
        {VisibilityNotify, &X11Display::OnVisibility},
        {DestroyNotify, &X11Display::OnDestroyed},
        {FocusIn, &X11Display::OnFocus},
        {FocusOut, &X11Display::OnFocus},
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
        it->second.lastMoveSerial = NextRequest(display);
        XMoveWindow(display, it->second.xid, topLeft.x, topLeft.y);
        MovedTo(ownMove->window, topLeft, MoveSource::OwnDrag);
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

// The window moved: by the window manager, by a drag, or as asked. A real event tells the
// place in the parent, which is the root's only until a manager reparents the window; after
// that the manager's own (synthetic) event tells the root position (ICCCM 4.1.5). An event
// from before the last move this thread asked for is old news.
void X11Display::OnConfigure(const XEvent& event)
{
    const XConfigureEvent& e = event.xconfigure;
    if (e.window != e.event) return;
    const auto window = SurfaceOf(e.window);
    if (!window) return;
    auto it = xsurfaces.find(*window);
    if (it == xsurfaces.end()) return;
    const XSurface& surface = it->second;
    if (!e.send_event && surface.parent != connection->Root()) return;
    if (e.serial < surface.lastMoveSerial) return;
    MovedTo(*window, POINT{e.x, e.y});
}

// A window manager took the window into a frame of its own, or gave it back to the root.
void X11Display::OnReparent(const XEvent& event)
{
    const XReparentEvent& e = event.xreparent;
    if (e.window != e.event) return;
    const auto window = SurfaceOf(e.window);
    if (!window) return;
    auto it = xsurfaces.find(*window);
    if (it == xsurfaces.end()) return;
    it->second.parent = e.parent;
    if (e.parent == connection->Root()) MovedTo(*window, POINT{e.x, e.y});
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
    if (trace::On(trace::Channel::X11))
        trace::Line(trace::Channel::X11, "window %p destroyed by another client", static_cast<void*>(*window));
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

// Whether the program's windows have the desktop's keyboard: another program's window
// taking it shows our active caption as inactive, as on the platform.
void X11Display::OnFocus(const XEvent& event)
{
    const XFocusChangeEvent& e = event.xfocus;
    // A grab (a manager's key binding) takes the keyboard for a moment only.
    if (e.mode == NotifyGrab || e.mode == NotifyUngrab || e.detail == NotifyPointer) return;
    const auto window = SurfaceOf(e.window);
    if (!window) return;
    if (event.type == FocusIn) {
        focusHolder = *window;
    } else if (focusHolder == *window) {
        // Where it went is the server's to say: to another of ours is no loss.
        ::Window to = 0;
        int revert = 0;
        XGetInputFocus(display, &to, &revert);
        focusHolder = SurfaceOf(to).value_or(nullptr);
    }
    ReportForeground();
}

void X11Display::ReportForeground()
{
    const bool ours = focusHolder != nullptr;
    if (ours == foreground) return;
    foreground = ours;
    if (trace::On(trace::Channel::X11))
        trace::Line(trace::Channel::X11, "the keyboard focus %s", ours ? "came back" : "went to another program");
    InputEvent input;
    input.kind = InputEvent::Kind::Foreground;
    input.window = focusHolder;
    Deliver(input);
}

}  // namespace plat::display
