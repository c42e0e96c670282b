// How pixels reach the server: each window's pixels wait in a client-side image of the
// window's size, and only the damaged rectangles are sent from it.
//
// With MIT-SHM the image lies in a segment the server reads itself, so a put carries no
// pixels over the socket; a server that cannot attach the segment (one on another machine)
// gets plain XPutImage for the rest of the connection. Both count the same bytes: the
// pixel data the server takes in, 4 bytes a pixel.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/display/x11/X11Connection.h"
#include "platform/display/x11/X11Stats.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

namespace plat::display {

class X11Image {
public:
    ~X11Image();
    X11Image(const X11Image&) = delete;
    X11Image& operator=(const X11Image&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    // 0x00RRGGBB, as the 24-bit TrueColor visual takes them.
    std::uint32_t* Row(int y);

private:
    friend class X11ImageTransfer;
    X11Image() = default;

    ::Display* display = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool shared = false;
    int width = 0;
    int height = 0;
};

class X11ImageTransfer {
public:
    X11ImageTransfer(const X11Connection& connection, TransferCounters& counters);

    // Any thread: tests ask while the backend's thread sends.
    bool SharedMemory() const { return shared.load(); }

    // An image of the size (at least 1 x 1), contents undefined; null when there is no memory
    // for it.
    std::unique_ptr<X11Image> Make(int width, int height);

    // Sends `area` of the image (the window's coordinates) to the same place of `target`.
    void Put(X11Image& image, ::Drawable target, ::GC gc, const RECT& area);

    // Sends `area` of the caller's pixels (`width` x `height`, rows top-down, 0x00RRGGBB)
    // with plain XPutImage: the pixels travel in the request, so they may change as soon as
    // this returns and no round trip is owed. Any thread; Xlib locks the connection.
    void PutPixels(std::span<const std::uint32_t> pixels, int width, int height, ::Drawable target, ::GC gc,
                   const RECT& area);

    // Returns once the server has read every segment the puts since the last call named, so
    // the images may be written again.
    void Finish();

private:
    std::unique_ptr<X11Image> MakeShared(int width, int height);
    std::unique_ptr<X11Image> MakePlain(int width, int height);

    const X11Connection& connection;
    TransferCounters& counters;
    // Turns false for good when the server cannot attach a segment.
    std::atomic<bool> shared{false};
    bool readPending = false;
};

}  // namespace plat::display
