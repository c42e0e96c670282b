// What the tests see of an X server, as a person at its screen would: the windows by their
// titles, their places, their pixels, the pointer's cursor; and what a window manager or
// another client does to a window: a request to close it, a move, minimising it, destroying it.
#pragma once

#include "platform/testing/GdiReadback.h"
#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace e2e {

using XWindow = unsigned long;

struct PointerShape {
    int width = 0;
    int height = 0;
    POINT hotSpot{0, 0};
    std::vector<std::uint32_t> argb;  // 0xAARRGGBB as the server holds it (premultiplied)
};

// Writes a desktop cursor theme of one cursor, `folder`/`theme`/cursors/`cursor` (Xcursor's
// file format), for a program run with XCURSOR_PATH=`folder`.
bool WriteCursorTheme(const std::string& folder, const std::string& theme, const std::string& cursor,
                      const PointerShape& shape);

class XScreen {
public:
    explicit XScreen(const std::string& display);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool Connected() const { return display != nullptr; }

    // The mapped top-level windows whose title (_NET_WM_NAME, else WM_NAME) is `title`, also
    // inside a window manager's frames.
    std::vector<XWindow> WindowsNamed(const std::string& title);
    // Where the window lies on the screen; nothing when it is gone.
    std::optional<RECT> Rect(XWindow window);
    // WM_TRANSIENT_FOR, 0 for none.
    XWindow TransientFor(XWindow window);
    // The screen's pixels in `area`, as COLORREF values rows top-down (what the tests of
    // the headless display compare); nothing when the area is not on the screen.
    std::optional<plat::testing::PixelImage> Grab(const RECT& area);
    // Where the pointer is on the screen.
    std::optional<POINT> Pointer();
    // The pointer's cursor as the server shows it (XFixes).
    std::optional<PointerShape> PointerCursor();
    // A window manager's close: WM_PROTOCOLS with WM_DELETE_WINDOW, sent to the window.
    bool SendDeleteWindow(XWindow window);
    // A window manager runs (EWMH's check window names itself).
    bool ManagerRunning();
    // Asks the window manager to move the window (_NET_MOVERESIZE_WINDOW, as a pager does).
    bool AskManagerToMove(XWindow window, POINT topLeft);
    // Asks the window manager to minimise the window (ICCCM's WM_CHANGE_STATE), or to bring
    // it back and activate it (_NET_ACTIVE_WINDOW).
    bool Minimise(XWindow window);
    bool Restore(XWindow window);
    // Mapped and on the screen (not minimised).
    bool Viewable(XWindow window);
    // The window that has the keyboard (XGetInputFocus); 0 when none or none known.
    XWindow KeyboardFocus();
    // Destroys the window from this client, as `xdotool windowclose` does.
    bool Destroy(XWindow window);

private:
    std::string Title(XWindow window);
    void FindNamed(XWindow parent, const std::string& title, int depth, std::vector<XWindow>& found);
    bool SendToRoot(XWindow window, const char* type, const long (&data)[5]);

    Display* display = nullptr;
};

}  // namespace e2e
