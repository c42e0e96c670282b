#include "platform/display/x11/X11Display.h"

#include "platform/core/RectMath.h"
#include "platform/core/Trace.h"
#include "platform/display/x11/ChangedSpan.h"
#include "platform/display/x11/X11LastScreen.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <climits>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace plat::display {

namespace {

// What the window manager is told of each window's frame: nothing of its own
// (_MOTIF_WM_HINTS: flags = decorations given, decorations = none).
struct MotifHints {
    unsigned long flags = 2;
    unsigned long functions = 0;
    unsigned long decorations = 0;
    long inputMode = 0;
    unsigned long status = 0;
};

// Changes up to this many pixels (an animation's frame, a button's face) are put by the
// presenting thread; larger ones go by the backend's thread, through a shared segment where
// the server offers one, since there the copy through the socket would cost more than the
// round trip.
constexpr std::int64_t kDirectPutPixels = 256 * 256;

std::int64_t PixelCount(const RECT& area) { return std::int64_t{Width(area)} * Height(area); }

constexpr long kEventMask = ExposureMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask |
                            KeyReleaseMask | StructureNotifyMask | VisibilityChangeMask | FocusChangeMask;

unsigned SizeOf(LONG extent) { return static_cast<unsigned>(std::max<LONG>(1, extent)); }

// _NET_WM_MOVERESIZE's direction for a move by the pointer.
constexpr long kMoveResizeMove = 8;

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// USER places and sizes its windows itself; the window manager is asked to keep both, and
// to put the window itself (not a frame of its own around it) where it is asked to.
void SetSizeHints(::Display* display, ::Window xid, const RECT& rect)
{
    XSizeHints size{};
    size.flags = USPosition | PPosition | PMinSize | PMaxSize | PWinGravity;
    size.x = rect.left;
    size.y = rect.top;
    size.min_width = size.max_width = static_cast<int>(SizeOf(Width(rect)));
    size.min_height = size.max_height = static_cast<int>(SizeOf(Height(rect)));
    size.win_gravity = StaticGravity;
    XSetWMNormalHints(display, xid, &size);
}


// The connection Available() made, kept for Create: a server whose last client leaves resets
// itself, and refuses the next connection while it does.
std::mutex probeMutex;
std::unique_ptr<X11Connection> probe;

}  // namespace

bool X11Display::Available(std::string& why)
{
    std::lock_guard lock(probeMutex);
    if (probe) return true;
    probe = X11Connection::Open(nullptr, why);
    return probe != nullptr;
}

std::unique_ptr<DisplayBackend> X11Display::Create(const DisplaySettings& settings)
{
    std::unique_ptr<X11Connection> connection;
    {
        std::lock_guard lock(probeMutex);
        connection = std::move(probe);
    }
    if (!connection) return Connect(nullptr, settings.deliverInput);
    return std::make_unique<X11Display>(std::move(connection), settings.deliverInput);
}

std::unique_ptr<X11Display> X11Display::Connect(const char* displayName,
                                                std::function<void(const InputEvent&)> deliverInput)
{
    std::string why;
    auto connection = X11Connection::Open(displayName, why);
    if (!connection) {
        std::fprintf(stderr, "x11 display: %s\n", why.c_str());
        return nullptr;
    }
    return std::make_unique<X11Display>(std::move(connection), std::move(deliverInput));
}

X11Display::X11Display(std::unique_ptr<X11Connection> connection, std::function<void(const InputEvent&)> deliverInput)
    : connection(std::move(connection)),
      display(this->connection->Get()),
      atoms(X11Atoms::Intern(display)),
      deliverInput(std::move(deliverInput)),
      transfer(*this->connection, counters),
      cursors(display)
{
    gc = XCreateGC(display, this->connection->Root(), 0, nullptr);
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The work area's changes arrive as property changes of the root window.
    XSelectInput(display, this->connection->Root(), PropertyChangeMask);
    // A held key repeats as further presses, as on the platform, not as release-press pairs.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    workArea = ReadWorkArea();
    X11Stats::Track(counters);
    thread = std::thread([this] { Run(); });
}

X11Display::~X11Display()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
        WakeLocked();
    }
    thread.join();
    for (auto& [window, surface] : xsurfaces) {
        surface.image.reset();
        XDestroyWindow(display, surface.xid);
    }
    xsurfaces.clear();
    XFreeGC(display, gc);
    XSync(display, False);
    if (wakeFd >= 0) close(wakeFd);
    X11Stats::Untrack(counters);
    X11Stats::WriteFile();
}

SIZE X11Display::ScreenSize() const { return SIZE{connection->Width(), connection->Height()}; }

RECT X11Display::WorkArea() const
{
    std::lock_guard lock(mutex);
    return workArea;
}

void X11Display::WakeLocked()
{
    dirty = true;
    const std::uint64_t one = 1;
    // The counter only has to be non-zero; a full one wakes the thread all the same.
    [[maybe_unused]] ssize_t n = write(wakeFd, &one, sizeof one);
}

X11Display::Surface* X11Display::FindLocked(HWND window)
{
    auto it = surfaces.find(window);
    return it == surfaces.end() ? nullptr : &it->second;
}

void X11Display::CreateSurface(HWND window, const RECT& screenRect)
{
    std::lock_guard lock(mutex);
    if (surfaces.contains(window)) return;
    Surface surface;
    surface.rect = screenRect;
    surface.pixels.assign(static_cast<std::size_t>(Width(screenRect)) * Height(screenRect), 0);
    surface.changes = kCreated | kPlacement;
    surfaces.emplace(window, std::move(surface));
    WakeLocked();
}

void X11Display::KeepScreenBeforeLeaving(HWND window)
{
    if (!X11LastScreen::Wanted()) return;
    {
        std::lock_guard lock(mutex);
        const Surface* surface = FindLocked(window);
        if (!surface || !surface->visible) return;
    }
    // Everything presented so far on the screen first. The caller holds USER's lock, for
    // which the thread waits while it hands input over: then the screen is taken as it
    // stands, without the thread's last round.
    {
        std::unique_lock lock(mutex);
        const std::uint64_t ticket = ++flushAsked;
        WakeLocked();
        if (!flushed.wait_for(lock, std::chrono::seconds(10), [&] { return flushDone >= ticket || delivering; }))
            return;
    }
    X11LastScreen::Write(display, connection->Root(), connection->Width(), connection->Height());
    // The round trip may have read events into Xlib's queue, where poll() cannot see them.
    std::lock_guard lock(mutex);
    if (XEventsQueued(display, QueuedAlready) > 0) WakeLocked();
}

void X11Display::DestroySurface(HWND window)
{
    KeepScreenBeforeLeaving(window);
    std::lock_guard lock(mutex);
    if (surfaces.erase(window) == 0) return;
    destroyed.push_back(window);
    WakeLocked();
}

void X11Display::ConfigureSurface(HWND window, const RECT& screenRect, bool visible)
{
    if (!visible) KeepScreenBeforeLeaving(window);
    std::lock_guard lock(mutex);
    Surface* surface = FindLocked(window);
    if (!surface) return;
    if (Width(screenRect) != Width(surface->rect) || Height(screenRect) != Height(surface->rect)) {
        surface->pixels.assign(static_cast<std::size_t>(Width(screenRect)) * Height(screenRect), 0);
        // The server keeps what it showed where the window still is; all of it goes again,
        // even pixels the next present leaves equal to the cleared copy.
        surface->damage.Clear();
        surface->damage.Add(RECT{0, 0, Width(screenRect), Height(screenRect)});
    }
    // A hidden window's pixels are kept, and the exposure that comes with mapping it sends
    // them. Hidden and shown again before the thread looks, it is never unmapped and no
    // exposure comes: what was presented meanwhile goes as damage.
    if (visible && !surface->visible) surface->damage.Add(RECT{0, 0, Width(screenRect), Height(screenRect)});
    surface->rect = screenRect;
    surface->visible = visible;
    if (!visible) surface->damage.Clear();
    surface->changes |= kPlacement;
    WakeLocked();
}

void X11Display::RestackSurfaces(std::span<const HWND> topToBottom)
{
    std::lock_guard lock(mutex);
    stacking.emplace(topToBottom.begin(), topToBottom.end());
    WakeLocked();
}

void X11Display::Present(HWND window, const gdi::PixelBuffer& patch, POINT at)
{
    std::lock_guard lock(mutex);
    Surface* surface = FindLocked(window);
    if (!surface) return;
    const int surfaceWidth = Width(surface->rect);
    const RECT target = Intersect(RectAt(at, patch.Width(), patch.Height()), RECT{0, 0, surfaceWidth, Height(surface->rect)});
    if (IsEmpty(target)) return;
    // USER presents whole areas (an animation invalidates its whole control for each frame),
    // but only the pixels that differ from the copy need to reach the server: the bounding
    // box of the changed ones is what gets sent.
    RECT changed{target.right, target.bottom, target.left, target.top};
    {
        std::lock_guard pixelsLock(patch.Mutex());
        const LONG width = Width(target);
        for (LONG y = target.top; y < target.bottom; ++y) {
            const std::uint32_t* from = patch.Row(y - at.y) + (target.left - at.x);
            std::uint32_t* to = surface->pixels.data() + static_cast<std::ptrdiff_t>(y) * surfaceWidth + target.left;
            // Most rows of a frame are equal; memcmp settles those at memory speed.
            if (std::memcmp(from, to, static_cast<std::size_t>(width) * sizeof(std::uint32_t)) == 0) continue;
            const ChangedSpan span = FindChangedSpan(from, to, width);
            std::copy(from + span.first, from + span.last, to + span.first);
            changed.left = std::min(changed.left, target.left + static_cast<LONG>(span.first));
            changed.right = std::max(changed.right, target.left + static_cast<LONG>(span.last));
            changed.top = std::min(changed.top, y);
            changed.bottom = y + 1;
        }
    }
    if (!surface->Seen() || IsEmpty(changed)) return;
    // A small change (an animation's frame) goes out from here: the request carries its
    // pixels, so it costs neither the thread's wake-up nor the round trip a shared segment
    // owes before it may be written again. The order of requests is the order of taking
    // `mutex`, which the thread holds from copying damage to issuing its put, so a later
    // present is never overtaken by older pixels.
    if (surface->xid != 0 && PixelCount(changed) <= kDirectPutPixels) {
        transfer.PutPixels(surface->pixels, surfaceWidth, Height(surface->rect), surface->xid, gc, changed);
        XFlush(display);
        // Writing may have read events into Xlib's queue, where the thread's poll() on the
        // socket cannot see them.
        if (XEventsQueued(display, QueuedAlready) > 0) WakeLocked();
        return;
    }
    surface->damage.Add(changed);
    WakeLocked();
}

void X11Display::SetSurfaceTitle(HWND window, std::string_view utf8)
{
    std::lock_guard lock(mutex);
    Surface* surface = FindLocked(window);
    if (!surface) return;
    surface->title.assign(utf8);
    surface->changes |= kTitle;
    WakeLocked();
}

void X11Display::SetSurfaceIcons(HWND window, std::span<const ArgbImage> icons)
{
    std::lock_guard lock(mutex);
    Surface* surface = FindLocked(window);
    if (!surface) return;
    surface->icons.clear();
    for (const ArgbImage& icon : icons) {
        if (icon.width <= 0 || icon.height <= 0 ||
            icon.argb.size() != static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height))
            continue;
        surface->icons.push_back(icon.width);
        surface->icons.push_back(icon.height);
        for (std::uint32_t pixel : icon.argb) surface->icons.push_back(static_cast<long>(pixel));
    }
    surface->changes |= kIcons;
    WakeLocked();
}

void X11Display::SetSurfaceOwner(HWND window, HWND owner)
{
    std::lock_guard lock(mutex);
    Surface* surface = FindLocked(window);
    if (!surface) return;
    surface->owner = owner;
    surface->changes |= kOwner;
    WakeLocked();
}

void X11Display::SetSurfaceModal(HWND window, bool modal)
{
    std::lock_guard lock(mutex);
    Surface* surface = FindLocked(window);
    if (!surface) return;
    surface->modal = modal;
    surface->changes |= kModal;
    WakeLocked();
}

void X11Display::SetSurfaceDialog(HWND window, bool dialog)
{
    std::lock_guard lock(mutex);
    Surface* surface = FindLocked(window);
    if (!surface) return;
    surface->dialog = dialog;
    surface->changes |= kDialog;
    WakeLocked();
}

bool X11Display::BeginSurfaceMove(HWND window, POINT pointer)
{
    std::lock_guard lock(mutex);
    if (!FindLocked(window)) return false;
    moveStart.emplace(window, pointer);
    WakeLocked();
    return true;
}

void X11Display::ActivateSurface(HWND window)
{
    std::lock_guard lock(mutex);
    active = window;
    WakeLocked();
}

void X11Display::SetPointerShape(HCURSOR cursor, const ArgbImage& image)
{
    std::lock_guard lock(mutex);
    if (cursor && std::find(knownShapes.begin(), knownShapes.end(), cursor) == knownShapes.end()) {
        knownShapes.push_back(cursor);
        PointerPicture picture;
        picture.width = image.width;
        picture.height = image.height;
        picture.argb.assign(image.argb.begin(), image.argb.end());
        picture.hotSpot = image.hotSpot;
        for (const char* const* name = image.themeNames; name && *name; ++name) picture.themeNames.emplace_back(*name);
        pictures.emplace_back(cursor, std::move(picture));
    }
    pointer = cursor;
    WakeLocked();
}

bool X11Display::Flush(std::chrono::milliseconds safety)
{
    std::unique_lock lock(mutex);
    const std::uint64_t ticket = ++flushAsked;
    WakeLocked();
    return flushed.wait_for(lock, safety, [&] { return flushDone >= ticket; });
}

void X11Display::HoldCalls(bool hold)
{
    std::lock_guard lock(mutex);
    callsHeld = hold;
    WakeLocked();
}

::Window X11Display::XWindowOf(HWND window) const
{
    std::lock_guard lock(mutex);
    auto it = surfaces.find(window);
    return it == surfaces.end() ? 0 : it->second.xid;
}

void X11Display::Run()
{
    const int xfd = ConnectionNumber(display);
    for (;;) {
        bool held = false;
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            held = callsHeld;
        }
        if (!held) Sync();
        // XPending sends what is buffered and reads what has arrived.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            Dispatch(event);
        }
        {
            std::lock_guard lock(mutex);
            if ((dirty && !callsHeld) || stopping) continue;
        }
        pollfd fds[2] = {{xfd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            X11ConnectionLost();
        }
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) X11ConnectionLost();
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] ssize_t n = read(wakeFd, &count, sizeof count);
        }
    }
}

void X11Display::Sync()
{
    Work work;
    {
        std::lock_guard lock(mutex);
        dirty = false;
        work.destroyed.swap(destroyed);
        for (auto& [window, surface] : surfaces) {
            if (!surface.changes) continue;
            SurfaceWork item;
            item.window = window;
            item.changes = surface.changes;
            item.rect = surface.rect;
            item.visible = surface.visible;
            if (surface.changes & kTitle) item.title = surface.title;
            if (surface.changes & kIcons) item.icons = surface.icons;
            item.owner = surface.owner;
            item.modal = surface.modal;
            item.dialog = surface.dialog;
            surface.changes = 0;
            work.surfaces.push_back(std::move(item));
        }
        work.stacking.swap(stacking);
        work.pointer.swap(pointer);
        work.pictures.swap(pictures);
        work.active.swap(active);
        work.moveStart.swap(moveStart);
        work.flushTicket = flushAsked;
    }

    for (HWND window : work.destroyed) {
        auto it = xsurfaces.find(window);
        if (it == xsurfaces.end()) continue;
        it->second.image.reset();
        XDestroyWindow(display, it->second.xid);
        byXid.erase(it->second.xid);
        xsurfaces.erase(it);
    }
    for (auto& [shape, picture] : work.pictures) cursors.Add(shape, picture);
    if (work.pointer) {
        currentCursor = cursors.Of(*work.pointer);
        cursorChosen = true;
        for (const auto& [window, surface] : xsurfaces) XDefineCursor(display, surface.xid, currentCursor);
    }
    // Every new window first, so an owner made in the same round exists for what it owns.
    for (const SurfaceWork& item : work.surfaces)
        if (item.changes & kCreated) MakeWindow(item);
    for (const SurfaceWork& item : work.surfaces) Apply(item);
    if (work.stacking) {
        std::vector<::Window> order;
        for (HWND window : *work.stacking) {
            auto it = xsurfaces.find(window);
            if (it != xsurfaces.end()) order.push_back(it->second.xid);
        }
        if (order.size() > 1) XRestackWindows(display, order.data(), static_cast<int>(order.size()));
    }
    if (work.active) focusWanted = *work.active;
    GiveFocus();
    if (work.moveStart) StartMove(work.moveStart->first, work.moveStart->second);
    SendPixels();

    // Only this thread writes flushDone, so it may read it unlocked; the round trip is made
    // without the lock, which painting threads wait on.
    if (work.flushTicket > flushDone) {
        XSync(display, False);
        std::lock_guard lock(mutex);
        flushDone = work.flushTicket;
        flushed.notify_all();
    }
}

void X11Display::MakeWindow(const SurfaceWork& work)
{
    if (xsurfaces.contains(work.window)) return;
    XSetWindowAttributes attributes{};
    // The window keeps what it shows until our pixels come; no background is painted first.
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = kEventMask;
    unsigned long mask = CWBackPixmap | CWBitGravity | CWEventMask;
    if (cursorChosen) {
        attributes.cursor = currentCursor;
        mask |= CWCursor;
    }
    const ::Window xid = XCreateWindow(display, connection->Root(), work.rect.left, work.rect.top,
                                       SizeOf(Width(work.rect)), SizeOf(Height(work.rect)), 0, connection->Depth(),
                                       InputOutput, connection->VisualOf(), mask, &attributes);
    Atom protocols[] = {atoms.wmDeleteWindow};
    XSetWMProtocols(display, xid, protocols, 1);
    MotifHints hints;
    XChangeProperty(display, xid, atoms.motifWmHints, atoms.motifWmHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&hints), 5);
    XWMHints wmHints{};
    wmHints.flags = InputHint | StateHint;
    wmHints.input = True;
    wmHints.initial_state = NormalState;
    XSetWMHints(display, xid, &wmHints);
    XClassHint classHint{};
    classHint.res_name = program_invocation_short_name;
    classHint.res_class = program_invocation_short_name;
    XSetClassHint(display, xid, &classHint);
    SetSizeHints(display, xid, work.rect);
    // Who the window belongs to, for a desktop that offers to end a program that hangs.
    const long pid = static_cast<long>(getpid());
    XChangeProperty(display, xid, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        XTextProperty machine{};
        machine.value = reinterpret_cast<unsigned char*>(host);
        machine.encoding = XA_STRING;
        machine.format = 8;
        machine.nitems = std::strlen(host);
        XSetWMClientMachine(display, xid, &machine);
    }

    XSurface& made = xsurfaces[work.window];
    made.xid = xid;
    made.placed = work.rect;
    made.parent = connection->Root();
    byXid[xid] = work.window;
    std::lock_guard lock(mutex);
    if (Surface* surface = FindLocked(work.window)) surface->xid = xid;
}

void X11Display::Apply(const SurfaceWork& work)
{
    auto it = xsurfaces.find(work.window);
    if (it == xsurfaces.end()) return;
    XSurface& surface = it->second;
    const ::Window xid = surface.xid;

    if (work.changes & kTitle) {
        const auto* text = reinterpret_cast<const unsigned char*>(work.title.data());
        const int length = static_cast<int>(work.title.size());
        XChangeProperty(display, xid, XA_WM_NAME, atoms.utf8String, 8, PropModeReplace, text, length);
        XChangeProperty(display, xid, atoms.netWmName, atoms.utf8String, 8, PropModeReplace, text, length);
    }
    if (work.changes & kIcons) {
        if (work.icons.empty()) {
            XDeleteProperty(display, xid, atoms.netWmIcon);
        } else {
            XChangeProperty(display, xid, atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(work.icons.data()),
                            static_cast<int>(work.icons.size()));
        }
    }
    if (work.changes & kOwner) {
        auto owner = work.owner ? xsurfaces.find(work.owner) : xsurfaces.end();
        if (owner != xsurfaces.end()) {
            XSetTransientForHint(display, xid, owner->second.xid);
        } else {
            XDeleteProperty(display, xid, XA_WM_TRANSIENT_FOR);
        }
    }
    if (work.changes & kDialog) {
        const Atom type = work.dialog ? atoms.netWmWindowTypeDialog : atoms.netWmWindowTypeNormal;
        XChangeProperty(display, xid, atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&type), 1);
    }
    // Modal is said only of a window that has an owner to be modal over (EWMH: for transients).
    const bool modal = work.modal && work.owner != nullptr;
    if ((work.changes & (kModal | kOwner)) && modal != surface.modalShown) SetModalState(surface, modal);
    if (work.changes & kPlacement) {
        // A move the window system made, which USER now repeats, is not made again.
        if (!SameRect(work.rect, surface.placed)) {
            SetSizeHints(display, xid, work.rect);
            surface.lastMoveSerial = NextRequest(display);
            XMoveResizeWindow(display, xid, work.rect.left, work.rect.top, SizeOf(Width(work.rect)),
                              SizeOf(Height(work.rect)));
            surface.placed = work.rect;
        }
        const bool show = work.visible && !IsEmpty(work.rect);
        if (show && !surface.mapped) {
            XMapWindow(display, xid);
        } else if (!show && surface.mapped) {
            XUnmapWindow(display, xid);
        }
        surface.mapped = show;
    }
}

void X11Display::SetModalState(XSurface& surface, bool modal)
{
    surface.modalShown = modal;
    if (!surface.mapped) {
        // Before mapping the property is the window's to set (EWMH).
        if (modal) {
            XChangeProperty(display, surface.xid, atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&atoms.netWmStateModal), 1);
        } else {
            XDeleteProperty(display, surface.xid, atoms.netWmState);
        }
        return;
    }
    // A mapped window asks the window manager.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = surface.xid;
    event.xclient.message_type = atoms.netWmState;
    event.xclient.format = 32;
    event.xclient.data.l[0] = modal ? 1 : 0;  // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
    event.xclient.data.l[1] = static_cast<long>(atoms.netWmStateModal);
    event.xclient.data.l[3] = 1;  // a normal application
    XSendEvent(display, connection->Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// Without a window manager nobody else gives our windows the keyboard. Under one, a window
// it has not mapped yet refuses the focus (an error we ignore), and the manager gives it.
void X11Display::GiveFocus()
{
    if (!focusWanted) return;
    auto it = xsurfaces.find(focusWanted);
    if (it == xsurfaces.end()) {
        focusWanted = nullptr;
        return;
    }
    if (!it->second.mapped) return;
    XSetInputFocus(display, it->second.xid, RevertToParent, CurrentTime);
    focusWanted = nullptr;
}

void X11Display::SendPixels()
{
    // All under the lock: the puts, so that they leave in the order presents came (see
    // Present), and the making of images too. Attaching a shared segment is judged by the
    // error it may draw, which Xlib hands to whichever thread reads it; a presenting thread's
    // XFlush could otherwise take it and leave the trap here none the wiser.
    bool any = false;
    std::unique_lock lock(mutex);
    for (auto& [window, surface] : surfaces) {
        // What cannot be seen waits: the window gets all of it again when it shows.
        if (surface.damage.Empty() || !surface.Seen()) continue;
        auto xs = xsurfaces.find(window);
        if (xs == xsurfaces.end()) continue;
        const int width = Width(surface.rect);
        const int height = Height(surface.rect);
        auto& image = xs->second.image;
        if (!image || image->Width() != std::max(1, width) || image->Height() != std::max(1, height))
            image = transfer.Make(width, height);
        if (!image) continue;
        for (const RECT& area : surface.damage.Take(RECT{0, 0, width, height})) {
            for (LONG y = area.top; y < area.bottom; ++y) {
                const std::span<const std::uint32_t> row(
                    surface.pixels.data() + static_cast<std::ptrdiff_t>(y) * width + area.left,
                    static_cast<std::size_t>(Width(area)));
                image->Store(area.left, y, row);
            }
            transfer.Put(*image, xs->second.xid, gc, area);
            any = true;
        }
    }
    // The segments are written again only by this thread, after the round trip, which the
    // painting threads need not wait for.
    lock.unlock();
    if (any) transfer.Finish();
}

RECT X11Display::ReadWorkArea()
{
    const RECT screen{0, 0, connection->Width(), connection->Height()};
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The first desktop's x, y, width and height.
    const int status = XGetWindowProperty(display, connection->Root(), atoms.netWorkarea, 0, 4, False, XA_CARDINAL,
                                          &type, &format, &count, &after, &data);
    RECT area = screen;
    if (status == Success && type == XA_CARDINAL && format == 32 && count >= 4 && data) {
        const auto* values = reinterpret_cast<const long*>(data);
        const RECT given{static_cast<LONG>(values[0]), static_cast<LONG>(values[1]),
                         static_cast<LONG>(values[0] + values[2]), static_cast<LONG>(values[1] + values[3])};
        const RECT within = Intersect(given, screen);
        if (!IsEmpty(within)) area = within;
    }
    if (data) XFree(data);
    return area;
}

void X11Display::Deliver(const InputEvent& event)
{
    if (!deliverInput) return;
    {
        std::lock_guard lock(mutex);
        delivering = true;
    }
    flushed.notify_all();
    deliverInput(event);
    std::lock_guard lock(mutex);
    delivering = false;
}

std::optional<HWND> X11Display::SurfaceOf(::Window xid) const
{
    auto it = byXid.find(xid);
    if (it == byXid.end()) return std::nullopt;
    return it->second;
}

std::optional<POINT> X11Display::ScreenPoint(::Window xid, int rootX, int rootY) const
{
    if (!SurfaceOf(xid)) return std::nullopt;
    return POINT{rootX, rootY};
}

// A window manager that runs and says it moves windows for their clients (EWMH): its check
// window names itself.
bool X11Display::ManagerMoves()
{
    const auto checkWindow = [&](::Window of) -> ::Window {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        ::Window found = 0;
        if (XGetWindowProperty(display, of, atoms.netSupportingWmCheck, 0, 1, False, XA_WINDOW, &type, &format, &count,
                               &after, &data) == Success &&
            type == XA_WINDOW && format == 32 && count == 1 && data)
            found = static_cast<::Window>(*reinterpret_cast<const long*>(data));
        if (data) XFree(data);
        return found;
    };
    X11ErrorTrap trap;  // a stale check window is gone: BadWindow
    const ::Window manager = checkWindow(connection->Root());
    if (!manager || checkWindow(manager) != manager || trap.Failed()) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool moves = false;
    if (XGetWindowProperty(display, connection->Root(), atoms.netSupported, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32 && data) {
        const auto* supported = reinterpret_cast<const long*>(data);
        moves = std::find(supported, supported + count, static_cast<long>(atoms.netWmMoveresize)) != supported + count;
    }
    if (data) XFree(data);
    return moves;
}

void X11Display::StartMove(HWND window, POINT pointer)
{
    auto it = xsurfaces.find(window);
    // A press that has come up already moves nothing: the manager would wait for a release
    // that has been.
    if (it == xsurfaces.end() || !it->second.mapped || !leftButtonDown) return;
    const bool manager = ManagerMoves();
    if (trace::On(trace::Channel::X11))
        trace::Line(trace::Channel::X11, "caption drag of window %p from (%ld, %ld), by %s", static_cast<void*>(window),
                    static_cast<long>(pointer.x), static_cast<long>(pointer.y),
                    manager ? "the window manager" : "the display itself");
    if (manager) {
        // The manager takes the pointer, which the press gave us, from here on (EWMH).
        XUngrabPointer(display, CurrentTime);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = it->second.xid;
        event.xclient.message_type = atoms.netWmMoveresize;
        event.xclient.format = 32;
        event.xclient.data.l[0] = pointer.x;
        event.xclient.data.l[1] = pointer.y;
        event.xclient.data.l[2] = kMoveResizeMove;
        event.xclient.data.l[3] = Button1;
        event.xclient.data.l[4] = 1;  // a normal application
        XSendEvent(display, connection->Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(display);
        return;
    }
    const RECT& at = it->second.placed;
    ownMove = OwnMove{window, POINT{pointer.x - at.left, pointer.y - at.top}};
}

// The window system put the window's top-left corner here: the record follows, and USER.
void X11Display::MovedTo(HWND window, POINT topLeft, MoveSource source)
{
    {
        std::lock_guard lock(mutex);
        Surface* surface = FindLocked(window);
        if (!surface) return;
        // A placement of USER's not yet carried out supersedes a report and brings its own
        // event. Checked under the same hold as the update: were the lock let go between the
        // two, a placement made meanwhile would take the reported place for its own and never
        // reach the server.
        if (source == MoveSource::Reported && (surface->changes & kPlacement)) return;
        if (surface->rect.left == topLeft.x && surface->rect.top == topLeft.y) return;
        surface->rect = RectAt(topLeft, Width(surface->rect), Height(surface->rect));
        if (auto it = xsurfaces.find(window); it != xsurfaces.end()) it->second.placed = surface->rect;
    }
    if (trace::On(trace::Channel::X11))
        trace::Line(trace::Channel::X11, "window %p moved to (%ld, %ld)", static_cast<void*>(window),
                    static_cast<long>(topLeft.x), static_cast<long>(topLeft.y));
    InputEvent input;
    input.kind = InputEvent::Kind::Moved;
    input.window = window;
    input.point = topLeft;
    Deliver(input);
}

void X11Display::ShownChanged(HWND window, std::optional<bool> viewable, std::optional<bool> obscured)
{
    bool changed = false;
    bool seen = false;
    {
        std::lock_guard lock(mutex);
        Surface* surface = FindLocked(window);
        if (!surface) return;
        const bool before = surface->Seen();
        if (viewable) surface->viewable = *viewable;
        if (obscured) surface->obscured = *obscured;
        seen = surface->Seen();
        changed = before != seen;
        // Whatever came meanwhile was kept in the copy: all of it goes now.
        if (changed && surface->Seen()) {
            surface->damage.Clear();
            surface->damage.Add(RECT{0, 0, Width(surface->rect), Height(surface->rect)});
            dirty = true;
        }
    }
    if (!changed) return;
    if (trace::On(trace::Channel::X11))
        trace::Line(trace::Channel::X11, "window %p %s", static_cast<void*>(window),
                    seen ? "can be seen: all of it goes" : "cannot be seen: nothing is sent");
    // The benchmark and the tests read what was sent while the window could not be seen.
    X11Stats::NoteShownChange();
}

}  // namespace plat::display
