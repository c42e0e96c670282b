// A window: one entry of the handle table of kind Window.
//
// Every field is guarded by USER's lock. The tree owns its windows (a parent holds its
// children) and the handle table holds each window too; a window leaves both when it is
// destroyed, so its handle turns stale at once while a caller that still holds the object
// never touches freed memory.
#pragma once

#include "platform/win32/WinUser.h"
#include "platform/core/Object.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/user/model/DialogState.h"
#include "platform/user/model/UpdateRegion.h"
#include "platform/user/model/WindowClass.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat::user {

// What the frame and caption take from each side of a window rectangle.
struct NonClientInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int caption = 0;  // the caption's height, part of `top`
};

struct WindowProperty {
    std::string name;  // an atom's property is named "#<atom>"
    HANDLE data = nullptr;
};

class Window : public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::Window;

    Window() : Object(kKind) {}

    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;  // the control id of a child, the menu of a top-level window
    HINSTANCE instance = nullptr;
    DWORD threadId = 0;
    LONG_PTR userData = 0;
    std::string text;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    std::vector<std::byte> extraBytes;  // the class's cbWndExtra
    std::vector<WindowProperty> properties;

    // Tree: the desktop is the parent of every top-level window. Owner is for top-level
    // windows only.
    Window* parent = nullptr;
    HWND owner = nullptr;
    std::vector<std::shared_ptr<Window>> children;  // topmost first
    bool isDesktop = false;

    // The window rectangle in the parent's client coordinates (screen coordinates for a
    // top-level window, whose parent is the desktop at the screen's origin).
    RECT rect{0, 0, 0, 0};
    NonClientInsets insets;

    // Pixels the window never painted show what lies beneath it: with WS_EX_TRANSPARENT, or
    // as its class says (a group box). Its pixels start as kUnpainted.
    bool seeThrough = false;
    static constexpr std::uint32_t kUnpainted = 0xFF000000u;  // no GDI colour has a top byte
    std::uint32_t BlankPixel() const { return seeThrough ? kUnpainted : 0u; }

    UpdateRegion update;
    // The client area's pixels, no more of it than can be seen (PixelExtent.h); GetDC and
    // BeginPaint draw here.
    std::shared_ptr<gdi::PixelBuffer> pixels;

    // Set for a window the dialog manager made.
    std::shared_ptr<DialogState> dialog;

    // The close box was pressed and the button is still down.
    bool closeBoxPressed = false;
    // The caption shows the active look (WM_NCACTIVATE).
    bool captionActive = false;
    // Set while USER follows a move the window system made to here: the display has it there
    // already.
    std::optional<POINT> placedBySystem;

    // Set once DestroyWindow has begun, so a second call from a handler does nothing.
    bool destroying = false;

    bool IsTopLevel() const { return parent != nullptr && parent->isDesktop; }
    int Width() const { return static_cast<int>(rect.right - rect.left); }
    int Height() const { return static_cast<int>(rect.bottom - rect.top); }
    int ClientWidth() const { return std::max(0, Width() - insets.left - insets.right); }
    int ClientHeight() const { return std::max(0, Height() - insets.top - insets.bottom); }
    // The client area in client coordinates.
    RECT ClientRect() const { return RECT{0, 0, ClientWidth(), ClientHeight()}; }
};

}  // namespace plat::user
