#include "platform/display/x11/X11ImageTransfer.h"

#include "platform/core/RectMath.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>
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

X11PixelPacking::Field X11PixelPacking::FieldOf(unsigned long mask)
{
    Field field;
    if (mask == 0) return field;
    field.shift = std::countr_zero(mask);
    field.bits = std::min(8, std::popcount(mask));
    return field;
}

X11PixelPacking::X11PixelPacking(const ::Visual& visual)
    : red(FieldOf(visual.red_mask)), green(FieldOf(visual.green_mask)), blue(FieldOf(visual.blue_mask))
{
}

void X11Image::Store(int x, int y, std::span<const std::uint32_t> pixels)
{
    char* row = image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
    if (!packing) {
        std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, pixels.data(), pixels.size_bytes());
        return;
    }
    auto* out = reinterpret_cast<std::uint16_t*>(row) + x;
    for (std::uint32_t pixel : pixels) *out++ = packing->Pack(pixel);
}

X11ImageTransfer::X11ImageTransfer(const X11Connection& connection, TransferCounters& counters)
    : connection(connection),
      counters(counters),
      bytesPerPixel(connection.BytesPerPixel()),
      packing(*connection.VisualOf()),
      shared(XShmQueryExtension(connection.Get()) == True)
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
    if (image->bits_per_pixel != bytesPerPixel * 8 || image->byte_order != kHostByteOrder) {
        XDestroyImage(image);
        shared = false;
        return nullptr;
    }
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
    made->image = image;
    made->shared = true;
    if (bytesPerPixel == 2) made->packing = &packing;
    return made;
}

std::unique_ptr<X11Image> X11ImageTransfer::MakePlain(int width, int height)
{
    XImage* image = XCreateImage(connection.Get(), connection.VisualOf(), static_cast<unsigned>(connection.Depth()),
                                 ZPixmap, 0, nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height), 32,
                                 0);
    if (!image) return nullptr;
    // Xlib swaps the bytes for a server of the other order.
    if (image->byte_order != kHostByteOrder) {
        image->byte_order = kHostByteOrder;
        XInitImage(image);
    }
    image->data = static_cast<char*>(
        std::calloc(static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height), 1));
    if (!image->data) {
        XDestroyImage(image);
        return nullptr;
    }
    std::unique_ptr<X11Image> made(new X11Image);
    made->display = connection.Get();
    made->image = image;
    made->width = width;
    made->height = height;
    if (bytesPerPixel == 2) made->packing = &packing;
    return made;
}

void X11ImageTransfer::Put(X11Image& image, ::Drawable target, ::GC gc, const RECT& area)
{
    const RECT part = Intersect(area, RECT{0, 0, image.width, image.height});
    if (IsEmpty(part)) return;
    const auto w = static_cast<unsigned>(Width(part));
    const auto h = static_cast<unsigned>(Height(part));
    if (image.shared) {
        XShmPutImage(connection.Get(), target, gc, image.image, part.left, part.top, part.left, part.top, w, h, False);
        readPending = true;
    } else {
        XPutImage(connection.Get(), target, gc, image.image, part.left, part.top, part.left, part.top, w, h);
    }
    counters.bytesSent += std::uint64_t{w} * h * static_cast<unsigned>(bytesPerPixel);
    ++counters.puts;
}

void X11ImageTransfer::PutPixels(std::span<const std::uint32_t> pixels, int width, int height, ::Drawable target,
                                  ::GC gc, const RECT& area)
{
    RECT part = Intersect(area, RECT{0, 0, width, height});
    if (IsEmpty(part) || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return;
    const auto w = static_cast<unsigned>(Width(part));
    const auto h = static_cast<unsigned>(Height(part));
    // An image header over the caller's rows, which Xlib only reads; on a 16-bit screen over
    // the part packed into the screen's format first.
    std::vector<std::uint16_t> packed;
    XImage header{};
    header.format = ZPixmap;
    header.byte_order = kHostByteOrder;
    header.bitmap_unit = 32;
    header.bitmap_bit_order = kHostByteOrder;
    header.bitmap_pad = 32;
    header.depth = connection.Depth();
    const ::Visual* visual = connection.VisualOf();
    header.red_mask = visual->red_mask;
    header.green_mask = visual->green_mask;
    header.blue_mask = visual->blue_mask;
    POINT from{part.left, part.top};
    if (bytesPerPixel == 2) {
        packed.resize(static_cast<std::size_t>(w) * h);
        for (unsigned y = 0; y < h; ++y) {
            const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(part.top + static_cast<LONG>(y)) * width + part.left;
            for (unsigned x = 0; x < w; ++x) packed[static_cast<std::size_t>(y) * w + x] = packing.Pack(row[x]);
        }
        header.width = static_cast<int>(w);
        header.height = static_cast<int>(h);
        header.data = reinterpret_cast<char*>(packed.data());
        header.bytes_per_line = static_cast<int>(w) * 2;
        header.bitmap_pad = 16;
        header.bits_per_pixel = 16;
        from = POINT{0, 0};
    } else {
        header.width = width;
        header.height = height;
        header.data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels.data()));
        header.bytes_per_line = width * 4;
        header.bits_per_pixel = 32;
    }
    if (XInitImage(&header) == 0) return;
    XPutImage(connection.Get(), target, gc, &header, from.x, from.y, part.left, part.top, w, h);
    counters.bytesSent += std::uint64_t{w} * h * static_cast<unsigned>(bytesPerPixel);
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
