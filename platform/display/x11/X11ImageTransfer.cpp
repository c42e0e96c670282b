/*
 * Builds client-side pixel images and sends rectangles of them to a drawable. Make tries a shared
 * memory segment first and falls back to heap pixels, and Put clips and sends either kind. A
 * shared put leaves the server reading the segment later, so it sets readPending, and Finish must
 * run before that image is written again. PutPixels stands apart: it wraps the caller's rows in a
 * temporary header and touches neither the shared flag nor readPending.
 */
#include "platform/display/x11/X11ImageTransfer.h"

#include "platform/core/RectMath.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstdlib>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace plat::display {

namespace {

constexpr int kHostByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

}  // namespace

X11Image::~X11Image()
{
    // The mapped segment belongs to shmdt, not to XDestroyImage, so the data pointer is cleared
    // before the header goes. An object MakeShared gave up on has neither flag nor image, and
    // nothing happens here.
    if (shared) {
        XShmDetach(display, &segment);
        image->data = nullptr;
        XDestroyImage(image);
        shmdt(segment.shmaddr);
    } else if (image) {
        XDestroyImage(image);  // frees the pixels too
    }
}

std::uint32_t* X11Image::Row(int y)
{
    // Steps by the image's own stride, which Xlib chose for shared images and which may exceed
    // width * 4. The row is not checked, so y must lie in 0 to height - 1.
    return reinterpret_cast<std::uint32_t*>(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
}

X11ImageTransfer::X11ImageTransfer(const X11Connection& connection, TransferCounters& counters)
    : connection(connection), counters(counters), shared(XShmQueryExtension(connection.Get()) == True)
{
}

std::unique_ptr<X11Image> X11ImageTransfer::Make(int width, int height)
{
    // An empty surface still gets an image: a size of 0 would ask shmget for 0 bytes, which fails.
    width = std::max(1, width);
    height = std::max(1, height);
    // A failed shmget or shmat leaves the flag set, so the next image tries sharing again; an
    // unsuitable pixel format or a refused attach clears it.
    if (shared)
        if (auto image = MakeShared(width, height)) return image;
    return MakePlain(width, height);
}

std::unique_ptr<X11Image> X11ImageTransfer::MakeShared(int width, int height)
{
    ::Display* display = connection.Get();
    std::unique_ptr<X11Image> made(new X11Image);
    made->display = display;
    made->width = width;
    made->height = height;
    XImage* image = XShmCreateImage(display, connection.VisualOf(), static_cast<unsigned>(connection.Depth()),
                                    ZPixmap, nullptr, &made->segment, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height));
    if (!image) return nullptr;
    // The server reads the segment as it stands: our pixels must be its pixels.
    if (image->bits_per_pixel != 32 || image->byte_order != kHostByteOrder) {
        XDestroyImage(image);
        shared = false;
        return nullptr;
    }
    // Sized from bytes_per_line, since any row padding Xlib added must fit in the segment too.
    const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
    made->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (made->segment.shmid < 0) {
        XDestroyImage(image);
        return nullptr;
    }
    void* address = shmat(made->segment.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(made->segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return nullptr;
    }
    made->segment.shmaddr = image->data = static_cast<char*>(address);
    made->segment.readOnly = False;
    bool attached = false;
    {
        // A server on another machine offers the extension but cannot reach the segment; only
        // a round trip tells.
        X11ErrorTrap trap;
        // XShmAttach's result covers only the sending of the request; a refusal comes back as an X
        // error. So XSync must run while the trap is in place, and before the segment is marked
        // for removal below.
        attached = XShmAttach(display, &made->segment) == True;
        XSync(display, False);
        attached = attached && !trap.Failed();
    }
    // The segment goes once both sides have let go of it, whatever happens to the process.
    shmctl(made->segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        image->data = nullptr;
        XDestroyImage(image);
        shmdt(address);
        shared = false;
        return nullptr;
    }
    // Ownership passes to the object only here, which is why each earlier return releases the
    // header and segment itself.
    made->image = image;
    made->shared = true;
    return made;
}

std::unique_ptr<X11Image> X11ImageTransfer::MakePlain(int width, int height)
{
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // From the malloc family because XDestroyImage later releases the pixels with free; until
    // XCreateImage succeeds they are still ours.
    char* pixels = static_cast<char*>(std::calloc(bytes, 1));
    if (!pixels) return nullptr;
    XImage* image = XCreateImage(connection.Get(), connection.VisualOf(), static_cast<unsigned>(connection.Depth()),
                                 ZPixmap, 0, pixels, static_cast<unsigned>(width), static_cast<unsigned>(height), 32,
                                 width * 4);
    if (!image) {
        std::free(pixels);
        return nullptr;
    }
    // Xlib swaps the bytes for a server of the other order.
    if (image->byte_order != kHostByteOrder) {
        image->byte_order = kHostByteOrder;
        XInitImage(image);
    }
    std::unique_ptr<X11Image> made(new X11Image);
    made->display = connection.Get();
    made->image = image;
    made->width = width;
    made->height = height;
    return made;
}

void X11ImageTransfer::Put(X11Image& image, ::Drawable target, ::GC gc, const RECT& area)
{
    // With a 100 x 50 image, an area of (80, 40, 120, 60) is cut to (80, 40, 100, 50): 20 x 10
    // pixels, counted as 800 bytes.
    const RECT part = Intersect(area, RECT{0, 0, image.width, image.height});
    if (IsEmpty(part)) return;
    const auto w = static_cast<unsigned>(Width(part));
    const auto h = static_cast<unsigned>(Height(part));
    if (image.shared) {
        // The final False asks for no completion event, so the round trip in Finish is what tells
        // that the segment has been read.
        XShmPutImage(connection.Get(), target, gc, image.image, part.left, part.top, part.left, part.top, w, h, False);
        readPending = true;
    } else {
        XPutImage(connection.Get(), target, gc, image.image, part.left, part.top, part.left, part.top, w, h);
    }
    counters.bytesSent += std::uint64_t{w} * h * 4;
    ++counters.puts;
}

void X11ImageTransfer::PutPixels(std::span<const std::uint32_t> pixels, int width, int height, ::Drawable target,
                                  ::GC gc, const RECT& area)
{
    const RECT part = Intersect(area, RECT{0, 0, width, height});
    // The span must hold the whole width x height, even when only a small part is sent, because
    // the offsets below are taken from its first row.
    if (IsEmpty(part) || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return;
    // An image header over the caller's rows; Xlib only reads them.
    XImage header{};
    header.width = width;
    header.height = height;
    header.format = ZPixmap;
    header.data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels.data()));
    header.byte_order = kHostByteOrder;
    header.bitmap_unit = 32;
    header.bitmap_bit_order = kHostByteOrder;
    header.bitmap_pad = 32;
    header.depth = connection.Depth();
    header.bytes_per_line = width * 4;
    header.bits_per_pixel = 32;
    header.red_mask = 0xFF0000;
    header.green_mask = 0xFF00;
    header.blue_mask = 0xFF;
    // Fills in the header's access functions and returns 0 if the fields are inconsistent. The
    // header is never passed to XDestroyImage, so the pixels stay the caller's.
    if (XInitImage(&header) == 0) return;
    const auto w = static_cast<unsigned>(Width(part));
    const auto h = static_cast<unsigned>(Height(part));
    XPutImage(connection.Get(), target, gc, &header, part.left, part.top, part.left, part.top, w, h);
    counters.bytesSent += std::uint64_t{w} * h * 4;
    ++counters.puts;
}

void X11ImageTransfer::Finish()
{
    if (!readPending) return;
    // The server handles a connection's requests in order, so one round trip covers any number of
    // earlier puts; with none pending it is skipped.
    XSync(connection.Get(), False);
    readPending = false;
}

}  // namespace plat::display
