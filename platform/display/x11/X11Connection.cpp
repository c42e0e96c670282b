#include "platform/display/x11/X11Connection.h"

#include "platform/core/Trace.h"
#include "platform/display/x11/X11Stats.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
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

// The bits per pixel of the server's images of this depth; 0 when it has none.
int BitsPerPixel(::Display* display, int depth)
{
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    if (formats) XFree(formats);
    return bits;
}

const char* ClassName(int visualClass)
{
    switch (visualClass) {
    case StaticGray: return "StaticGray";
    case GrayScale: return "GrayScale";
    case StaticColor: return "StaticColor";
    case PseudoColor: return "PseudoColor";
    case TrueColor: return "TrueColor";
    case DirectColor: return "DirectColor";
    default: return "unknown";
    }
}

// 4 or 2 when we can draw to the screen (see Open), else 0.
int BytesPerPixelFor(::Display* display, int depth, const ::Visual* visual)
{
    if (visual->c_class != TrueColor) return 0;
    const int bits = BitsPerPixel(display, depth);
    if (depth == 24 && bits == 32 && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
        visual->blue_mask == 0xFF)
        return 4;
    if ((depth == 15 || depth == 16) && bits == 16) return 2;
    return 0;
}

// Xft.dpi from the resources the desktop loaded into the server (xrdb), or 0.
int ResourceDpi(::Display* display)
{
    const char* resources = XResourceManagerString(display);
    if (!resources) return 0;
    const std::string text(resources);
    const std::string name = "Xft.dpi:";
    for (std::size_t at = 0; (at = text.find(name, at)) != std::string::npos; at += name.size()) {
        if (at != 0 && text[at - 1] != '\n') continue;
        const double value = std::strtod(text.c_str() + at + name.size(), nullptr);
        if (value >= 48 && value <= 960) return static_cast<int>(value + 0.5);
    }
    return 0;
}

int PhysicalDpi(::Display* display, int screen)
{
    const int millimetres = DisplayHeightMM(display, screen);
    if (millimetres <= 0) return 96;
    const double dpi = DisplayHeight(display, screen) * 25.4 / millimetres;
    const int steps = std::max(2, static_cast<int>(dpi / 24 + 0.5));  // quarters of 96
    return std::min(960, steps * 24);
}

// XOpenDisplay, with what Xlib writes on stderr meanwhile (a server's reason for refusing us,
// "Authorization required, ...") taken into `said`, one line, so that the program says why
// once in its own line. Written out as it came when the connection is made after all.
::Display* OpenSaying(const char* name, std::string& said)
{
    std::fflush(stderr);
    std::FILE* kept = std::tmpfile();
    const int saved = kept ? dup(STDERR_FILENO) : -1;
    if (saved < 0 || dup2(fileno(kept), STDERR_FILENO) < 0) {
        if (saved >= 0) close(saved);
        if (kept) std::fclose(kept);
        return XOpenDisplay(name);
    }
    ::Display* display = XOpenDisplay(name);
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text;
    std::rewind(kept);
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, kept)) > 0;) text.append(buffer, n);
    std::fclose(kept);
    if (display) {
        std::fputs(text.c_str(), stderr);
        return display;
    }
    for (char c : text) {
        if (c == '\n' || c == '\r') c = ' ';
        if (c != ' ' || (!said.empty() && said.back() != ' ')) said += c;
    }
    while (!said.empty() && said.back() == ' ') said.pop_back();
    return nullptr;
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::Open(const char* displayName, std::string& why)
{
    InstallHandlers();
    const char* named = displayName ? displayName : std::getenv("DISPLAY");
    if (!named || !*named) {
        why = "no display: DISPLAY is not set (scripts/demo starts an X server and runs the program there)";
        return nullptr;
    }
    const std::string shown = "display \"" + std::string(named) + "\"";
    std::string said;
    ::Display* display = OpenSaying(named, said);
    if (!display) {
        why = "cannot open " + shown + ": " +
              (said.empty() ? std::string("no X server answers there") : "the server refused the connection (" + said + ")");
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
    const int resourceDpi = ResourceDpi(display);
    connection->dpi = resourceDpi ? resourceDpi : PhysicalDpi(display, connection->screen);
    connection->bytesPerPixel = BytesPerPixelFor(display, connection->depth, connection->visual);
    if (connection->bytesPerPixel == 0) {
        why = "cannot use " + shown + ": its screen is " + std::to_string(connection->depth) + "-bit " +
              ClassName(connection->visual->c_class) +
              ", and only TrueColor screens of 15, 16 or 24 bits can be drawn to";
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
