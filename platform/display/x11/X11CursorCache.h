// The pointer shapes made into X cursors, one per cursor handle for the connection's life.
//
// A program sets the cursor on every mouse move (WM_SETCURSOR); making the X cursor anew each
// time would send its picture each time.
#pragma once

#include "platform/win32/WinTypes.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace plat::display {

// A pointer shape as the backend keeps it until the X thread makes it a cursor.
struct PointerPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // straight alpha
    POINT hotSpot{0, 0};
    std::vector<std::string> themeNames;  // a system cursor's, best first (ArgbImage)
};

class X11CursorCache {
public:
    explicit X11CursorCache(::Display* display) : display(display) {}
    ~X11CursorCache();
    X11CursorCache(const X11CursorCache&) = delete;
    X11CursorCache& operator=(const X11CursorCache&) = delete;

    // Makes the X cursor of `shape` unless it has one: a system cursor from the desktop's
    // cursor theme where the theme has one of its names, else the picture as drawn. A picture
    // X cannot take (empty, or too big) gives the hidden cursor.
    void Add(HCURSOR shape, const PointerPicture& picture);

    // The X cursor of a shape added before; the hidden cursor for null or an unknown one.
    ::Cursor Of(HCURSOR shape);

private:
    ::Cursor Hidden();

    ::Display* const display;
    std::map<HCURSOR, ::Cursor> cursors;
    ::Cursor hidden = 0;
};

}  // namespace plat::display
