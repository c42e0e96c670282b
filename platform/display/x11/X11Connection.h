// The connection to the X server and what the backend takes from it: the screen, its visual,
// and the process's handlers of X errors.
//
// Xlib reports a protocol error through a handler that by default ends the process, and a
// window manager may well refuse a request of ours (a restack of windows it reparented, say).
// So an error does not end the process: a thread that arms an X11ErrorTrap sees its own, and
// any other is counted (X11UntrappedErrors) and written on the trace's x11 channel
// (ANIMORA_TRACE=x11). A broken connection
// has no remedy: the process ends with a message naming the program.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <string>

namespace plat::display {

class X11Connection {
public:
    // Connects to the named server (null: $DISPLAY). Null when there is none there, or when
    // its default screen is of a kind we cannot draw to; `why` then says so in one sentence
    // naming the display. We draw to TrueColor screens of 24 bits in 32 (our own 0x00RRGGBB,
    // as it stands) and of 15 or 16 bits in 16 (converted on the way out).
    static std::unique_ptr<X11Connection> Open(const char* displayName, std::string& why);

    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    ::Display* Get() const { return display; }
    int ScreenNumber() const { return screen; }
    ::Window Root() const { return root; }
    ::Visual* VisualOf() const { return visual; }
    int Depth() const { return depth; }
    // 4 or 2: the bytes a pixel takes in an image for the screen.
    int BytesPerPixel() const { return bytesPerPixel; }
    // The screen's dots per inch: the desktop's Xft.dpi, else the screen's physical size,
    // taken to the nearest quarter step of 96 (the platform scales by such steps, and a
    // screen's reported size is seldom exact).
    int Dpi() const { return dpi; }
    int Width() const { return width; }
    int Height() const { return height; }

private:
    X11Connection() = default;

    ::Display* display = nullptr;
    int screen = 0;
    ::Window root = 0;
    ::Visual* visual = nullptr;
    int depth = 0;
    int bytesPerPixel = 4;
    int dpi = 96;
    int width = 0;
    int height = 0;
};

// Sees the protocol errors of the requests the arming thread makes while it lives. The
// requests must have reached the server (XSync) before Failed() is asked.
class X11ErrorTrap {
public:
    X11ErrorTrap();
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    bool Failed() const { return errorCode != 0; }
    int ErrorCode() const { return errorCode; }
    // The process's error handler reports here; the first error counts.
    void Note(int code)
    {
        if (errorCode == 0) errorCode = code;
    }

private:
    X11ErrorTrap* outer = nullptr;
    int errorCode = 0;
};

// The protocol errors of the process so far that arrived with no trap armed.
std::uint64_t X11UntrappedErrors();

// Ends the process: the X server is gone. The transfer counts are written first (see
// X11Stats.h). Never returns.
[[noreturn]] void X11ConnectionLost();

}  // namespace plat::display
