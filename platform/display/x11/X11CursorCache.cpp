#include "platform/display/x11/X11CursorCache.h"

#include <X11/Xcursor/Xcursor.h>

#include <algorithm>

namespace plat::display {

namespace {

constexpr int kLargestCursor = 256;

// Xcursor takes premultiplied alpha.
XcursorPixel Premultiplied(std::uint32_t argb)
{
    const std::uint32_t a = argb >> 24;
    // Adding 127 rounds to nearest: c = 100 with a = 129 gives 13027 / 255 = 51, where plain
    // division gives 50.
    const auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale((argb >> 16) & 0xFF) << 16) | (scale((argb >> 8) & 0xFF) << 8) | scale(argb & 0xFF);
}

::Cursor MakeCursor(::Display* display, const PointerPicture& picture)
{
    XcursorImage* image = XcursorImageCreate(picture.width, picture.height);
    if (!image) return 0;
    image->xhot = static_cast<XcursorDim>(std::clamp<LONG>(picture.hotSpot.x, 0, picture.width - 1));
    image->yhot = static_cast<XcursorDim>(std::clamp<LONG>(picture.hotSpot.y, 0, picture.height - 1));
    for (std::size_t i = 0; i < picture.argb.size(); ++i) image->pixels[i] = Premultiplied(picture.argb[i]);
    ::Cursor cursor = XcursorImageLoadCursor(display, image);
    XcursorImageDestroy(image);
    return cursor;
}

// The theme's cursor of the first name it has, at the size the desktop asks for; 0 when it
// has none. Only a theme's own files count: Xcursor would otherwise answer the old names
// from the core cursor font, which is no theme's look.
::Cursor ThemeCursor(::Display* display, const std::vector<std::string>& names)
{
    const char* theme = XcursorGetTheme(display);
    const int size = XcursorGetDefaultSize(display);
    for (const std::string& name : names) {
        XcursorImages* images = XcursorLibraryLoadImages(name.c_str(), theme, size);
        if (!images) continue;
        ::Cursor cursor = XcursorImagesLoadCursor(display, images);
        XcursorImagesDestroy(images);
        if (cursor) return cursor;
    }
    return 0;
}

}  // namespace

X11CursorCache::~X11CursorCache()
{
    // Shapes that could not be made share the hidden cursor; freeing it here as well would free it
    // repeatedly.
    for (const auto& [shape, cursor] : cursors)
        if (cursor != hidden) XFreeCursor(display, cursor);
    if (hidden) XFreeCursor(display, hidden);
}

void X11CursorCache::Add(HCURSOR shape, const PointerPicture& picture)
{
    if (!shape || cursors.contains(shape)) return;
    const bool fits = picture.width > 0 && picture.height > 0 && picture.width <= kLargestCursor &&
                      picture.height <= kLargestCursor &&
                      picture.argb.size() == static_cast<std::size_t>(picture.width) * picture.height;
    ::Cursor cursor = ThemeCursor(display, picture.themeNames);
    if (!cursor && fits) cursor = MakeCursor(display, picture);
    cursors[shape] = cursor ? cursor : Hidden();
}

::Cursor X11CursorCache::Of(HCURSOR shape)
{
    auto it = shape ? cursors.find(shape) : cursors.end();
    return it != cursors.end() ? it->second : Hidden();
}

::Cursor X11CursorCache::Hidden()
{
    if (!hidden) {
        PointerPicture blank;
        blank.width = blank.height = 1;
        blank.argb.assign(1, 0);
        // Stays 0 if this fails, and the next call tries again.
        hidden = MakeCursor(display, blank);
    }
    return hidden;
}

}  // namespace plat::display
