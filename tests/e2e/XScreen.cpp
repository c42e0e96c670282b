#include "tests/e2e/XScreen.h"

#include "tests/support/XImagePixels.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <filesystem>

namespace e2e {

namespace {

// A window looked at may be gone (destroyed by a test, or by its program as it ends): the
// request fails, and the test goes on to see what that means.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XScreen::XScreen(const std::string& name) : display(XOpenDisplay(name.c_str())) { XSetErrorHandler(&IgnoreError); }

XScreen::~XScreen()
{
    if (display) XCloseDisplay(display);
}

// Needs an open display; WindowsNamed checks that before calling.
std::string XScreen::Title(XWindow window)
{
    std::string title;
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so up to 4096 bytes of title are read. A missing property
    // also returns Success, with type None, hence the checks on type and format.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False, utf8, &type,
                           &format, &count, &after, &data) == Success &&
        data && type == utf8 && format == 8)
        title.assign(reinterpret_cast<const char*>(data), count);
    // Freed outside the branch above, because a buffer can come back even when the property is
    // empty.
    if (data) XFree(data);
    if (!title.empty()) return title;
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

void XScreen::FindNamed(XWindow parent, const std::string& title, int depth, std::vector<XWindow>& found)
{
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        if (Title(children[i]) == title) {
            found.push_back(children[i]);
        } else if (depth > 0) {
            FindNamed(children[i], title, depth - 1, found);  // a manager's frame holds the window
        }
    }
    if (children) XFree(children);
}

std::vector<XWindow> XScreen::WindowsNamed(const std::string& title)
{
    std::vector<XWindow> found;
    if (display) FindNamed(DefaultRootWindow(display), title, 3, found);
    return found;
}

std::optional<RECT> XScreen::Rect(XWindow window)
{
    XWindowAttributes attributes{};
    if (!display || !XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, so the window's origin is translated
    // to the root. A 300x200 window at (50, 40) yields {50, 40, 350, 240}, right and bottom
    // exclusive.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return RECT{x, y, x + attributes.width, y + attributes.height};
}

XWindow XScreen::TransientFor(XWindow window)
{
    Window owner = 0;
    if (!display || !XGetTransientForHint(display, window, &owner)) return 0;
    return owner;
}

std::optional<plat::testing::PixelImage> XScreen::Grab(const RECT& area)
{
    if (!display || area.right <= area.left || area.bottom <= area.top) return std::nullopt;
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.left, area.top,
                              static_cast<unsigned>(area.right - area.left), static_cast<unsigned>(area.bottom - area.top),
                              AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    plat::testing::PixelImage pixels;
    pixels.width = image->width;
    pixels.height = image->height;
    pixels.pixels.reserve(static_cast<std::size_t>(pixels.width) * pixels.height);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const std::uint32_t p = fixture::RgbOfXPixel(*image, XGetPixel(image, x, y));
            pixels.pixels.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
        }
    XDestroyImage(image);
    return pixels;
}

std::optional<POINT> XScreen::Pointer()
{
    if (!display) return std::nullopt;
    Window root = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    // False means the pointer is on another screen of the display.
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &mask))
        return std::nullopt;
    return POINT{x, y};
}

std::optional<PointerShape> XScreen::PointerCursor()
{
    if (!display) return std::nullopt;
    int event = 0, error = 0;
    if (!XFixesQueryExtension(display, &event, &error)) return std::nullopt;
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) return std::nullopt;
    PointerShape shape;
    shape.width = image->width;
    shape.height = image->height;
    shape.hotSpot = POINT{image->xhot, image->yhot};
    // Xlib hands the 32-bit values in longs.
    for (int i = 0; i < image->width * image->height; ++i)
        shape.argb.push_back(static_cast<std::uint32_t>(image->pixels[i]));
    // The pixels share the structure's allocation, so one call frees both.
    XFree(image);
    return shape;
}

bool XScreen::SendDeleteWindow(XWindow window)
{
    if (!display) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window, whatever
    // events it selected.
    const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    // Pushes the event out now, as it could otherwise sit in Xlib's buffer until a later call.
    XFlush(display);
    return sent;
}

}  // namespace e2e

namespace e2e {

bool XScreen::SendToRoot(XWindow window, const char* type, const long (&data)[5])
{
    if (!display) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
    const bool sent = XSendEvent(display, DefaultRootWindow(display), False,
                                 SubstructureRedirectMask | SubstructureNotifyMask, &event) != 0;
    XFlush(display);
    return sent;
}

bool XScreen::ManagerRunning()
{
    if (!display) return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const auto read = [&](Window of) -> Window {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window found = 0;
        if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
                Success &&
            data && count == 1)
            found = static_cast<Window>(*reinterpret_cast<const long*>(data));
        if (data) XFree(data);
        return found;
    };
    const Window manager = read(DefaultRootWindow(display));
    return manager != 0 && read(manager) == manager;
}

bool XScreen::AskManagerToMove(XWindow window, POINT topLeft)
{
    // x and y given, from a pager (source 2), the window's own gravity.
    const long flags = (1L << 8) | (1L << 9) | (2L << 12);
    return SendToRoot(window, "_NET_MOVERESIZE_WINDOW", {flags, topLeft.x, topLeft.y, 0, 0});
}

bool XScreen::Minimise(XWindow window)
{
    return SendToRoot(window, "WM_CHANGE_STATE", {IconicState, 0, 0, 0, 0});
}

bool XScreen::Restore(XWindow window)
{
    return SendToRoot(window, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0, 0, 0});
}

bool XScreen::Viewable(XWindow window)
{
    XWindowAttributes attributes{};
    return display && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

XWindow XScreen::KeyboardFocus()
{
    if (!display) return 0;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == PointerRoot ? 0 : focus;
}

bool XScreen::Destroy(XWindow window)
{
    if (!display) return false;
    XDestroyWindow(display, window);
    XSync(display, False);
    return true;
}

}  // namespace e2e

namespace e2e {

bool WriteCursorTheme(const std::string& folder, const std::string& theme, const std::string& cursor,
                      const PointerShape& shape)
{
    const std::string cursors = folder + "/" + theme + "/cursors";
    std::error_code error;
    std::filesystem::create_directories(cursors, error);
    XcursorImages* images = XcursorImagesCreate(1);
    XcursorImage* image = XcursorImageCreate(shape.width, shape.height);
    if (!images || !image || error) return false;
    image->size = static_cast<XcursorDim>(std::max(shape.width, shape.height));
    image->xhot = static_cast<XcursorDim>(shape.hotSpot.x);
    image->yhot = static_cast<XcursorDim>(shape.hotSpot.y);
    std::copy(shape.argb.begin(), shape.argb.end(), image->pixels);
    images->images[0] = image;
    images->nimage = 1;
    const bool saved = XcursorFilenameSaveImages((cursors + "/" + cursor).c_str(), images);
    XcursorImagesDestroy(images);
    return saved;
}

}  // namespace e2e
