#include "platform/display/x11/X11Connection.h"

#include "platform/core/Trace.h"
#include "platform/display/x11/X11Stats.h"

#include <X11/Xutil.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <mutex>
#include <unistd.h>

namespace plat::display {

namespace {

thread_local X11ErrorTrap* activeTrap = nullptr;

std::atomic<std::uint64_t> untrappedErrors{0};

int TrapError(::Display* display, XErrorEvent* error)
{
    if (activeTrap) {
        activeTrap->Note(error->error_code);
        if (trace::On(trace::Channel::X11))
            trace::Line(trace::Channel::X11, "X error %d (request %d.%d, resource 0x%lx), trapped", error->error_code,
                        error->request_code, error->minor_code, error->resourceid);
        return 0;
    }
    // Not dropped: counted, and its text traced.
    untrappedErrors.fetch_add(1, std::memory_order_relaxed);
    if (trace::On(trace::Channel::X11)) {
        char text[128] = "";
        XGetErrorText(display, error->error_code, text, sizeof text);
        trace::Line(trace::Channel::X11, "X error outside a trap: %s (request %d.%d, resource 0x%lx, serial %lu)", text,
                    error->request_code, error->minor_code, error->resourceid, error->serial);
    }
    return 0;
}

int LostConnection(::Display*)
{
    X11ConnectionLost();
}

void InstallHandlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Several threads may each hold a connection (a test looks at the server while the
        // backend's thread serves it); Xlib's own state must then be locked.
        XInitThreads();
        XSetErrorHandler(&TrapError);
        XSetIOErrorHandler(&LostConnection);
        // Any thread that presents writes to the server's socket. Once the server has gone,
        // such a write would raise SIGPIPE and end the program silently, before Xlib could
        // report the lost connection; ignored, the write fails with EPIPE and Xlib calls the
        // handler above. A disposition the program chose itself is left alone.
        struct sigaction current {};
        if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            sigaction(SIGPIPE, &ignore, nullptr);
        }
    });
}

bool PixelsFit(::Display* display, int depth, const ::Visual* visual)
{
    if (depth != 24 || visual->c_class != TrueColor) return false;
    if (visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool fits = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == 24) fits = formats[i].bits_per_pixel == 32;
    if (formats) XFree(formats);
    return fits;
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::Open(const char* displayName, std::string& why)
{
    InstallHandlers();
    ::Display* display = XOpenDisplay(displayName);
    if (!display) {
        why = "no X server answers at " + std::string(XDisplayName(displayName));
        return nullptr;
    }
    std::unique_ptr<X11Connection> connection(new X11Connection);
    connection->display = display;
    connection->screen = DefaultScreen(display);
    connection->root = RootWindow(display, connection->screen);
    connection->visual = DefaultVisual(display, connection->screen);
    connection->depth = DefaultDepth(display, connection->screen);
    connection->width = DisplayWidth(display, connection->screen);
    connection->height = DisplayHeight(display, connection->screen);
    if (!PixelsFit(display, connection->depth, connection->visual)) {
        why = "the X screen is not 24-bit TrueColor (depth " + std::to_string(connection->depth) + ")";
        return nullptr;
    }
    return connection;
}

X11Connection::~X11Connection()
{
    if (display) XCloseDisplay(display);
}

std::uint64_t X11UntrappedErrors() { return untrappedErrors.load(std::memory_order_relaxed); }

X11ErrorTrap::X11ErrorTrap() : outer(activeTrap) { activeTrap = this; }

X11ErrorTrap::~X11ErrorTrap() { activeTrap = outer; }

void X11ConnectionLost()
{
    X11Stats::WriteFile();
    std::fprintf(stderr, "%s: the connection to the X server was lost\n", program_invocation_short_name);
    // Other threads may be anywhere, USER's lock held: nothing may wait for them.
    _exit(1);
}

}  // namespace plat::display
