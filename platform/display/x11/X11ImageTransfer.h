// How pixels reach the server: each window's pixels wait in a client-side image of the
// window's size, and only the damaged rectangles are sent from it.
//
// With MIT-SHM the image lies in a segment the server reads itself, so a put carries no
// pixels over the socket; a server that cannot attach the segment (one on another machine)
// gets plain XPutImage for the rest of the connection. Both count the same bytes: the
// pixel data the server takes in, 4 bytes a pixel (2 on a 16-bit screen).
//
// Our pixels are 0x00RRGGBB. A 24-bit screen takes them as they stand; for a 15- or 16-bit
// one each pixel is packed into the visual's masks as it is stored.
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

// How a 0x00RRGGBB pixel becomes a pixel of a 15- or 16-bit TrueColor visual.
class X11PixelPacking {
public:
    explicit X11PixelPacking(const ::Visual& visual);
    std::uint16_t Pack(std::uint32_t rgb) const
    {
        return static_cast<std::uint16_t>(Channel(rgb >> 16, red) | Channel(rgb >> 8, green) | Channel(rgb, blue));
    }

private:
    struct Field {
        int shift = 0;  // of the mask's lowest bit
        int bits = 0;
    };
    static Field FieldOf(unsigned long mask);
    static unsigned Channel(std::uint32_t value, Field field)
    {
        return ((value & 0xFFu) >> (8 - field.bits)) << field.shift;
    }
    Field red, green, blue;
};

class X11Image {
public:
    ~X11Image();
    X11Image(const X11Image&) = delete;
    X11Image& operator=(const X11Image&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    // Stores `pixels` (0x00RRGGBB) at (x, y) onwards, in the screen's format.
    void Store(int x, int y, std::span<const std::uint32_t> pixels);

private:
    friend class X11ImageTransfer;
    X11Image() = default;

    ::Display* display = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    const X11PixelPacking* packing = nullptr;  // null: stored as they stand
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
    const int bytesPerPixel;
    const X11PixelPacking packing;
    // Turns false for good when the server cannot attach a segment.
    std::atomic<bool> shared{false};
    bool readPending = false;
};

}  // namespace plat::display
