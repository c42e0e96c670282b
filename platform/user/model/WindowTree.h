// The window tree: lookup, relations, visibility, coordinates and z-order.
//
// Every function expects USER's lock held.
#pragma once

#include "platform/user/model/Window.h"

#include <memory>
#include <vector>

namespace plat::user {

// The desktop: the root of the tree, covering the screen.
Window& DesktopLocked();

// The live window behind the handle, or null (stale, foreign kind, null).
std::shared_ptr<Window> FindWindowLocked(HWND handle);
namespace detail {

// The window WindowLocked found last. The calls of one message, or of one call that sends
// messages, look up the same window again and again; this answers them without the table.
// Read and written under USER's lock, and forgotten as its window leaves the table
// (ForgetFoundLocked), so it only ever names a window that the table holds. Constant-
// initialised and never destroyed, so static destructors and detached threads may use it.
struct LastFound {
    HWND handle = nullptr;
    Window* window = nullptr;
};
inline constinit LastFound lastFound;

Window* WindowFromTableLocked(HWND handle);

}  // namespace detail

// The same without a share of its ownership, for the busiest calls: windows leave the handle
// table only under USER's lock, so the window stays for as long as the caller holds it. Not
// for a caller that lets the lock go while it uses the window. Inline: nearly every USER call
// begins with it, most of them on the window found last.
inline Window* WindowLocked(HWND handle)
{
    if (handle == detail::lastFound.handle && handle) return detail::lastFound.window;
    return detail::WindowFromTableLocked(handle);
}
// Called as the window leaves the handle table, so that WindowLocked stops answering for it.
void ForgetFoundLocked(HWND handle);

// The desktop by its handle as well, since calls take GetDesktopWindow() like any window.
bool IsDesktopHandle(HWND handle);

// Visible when the window and every ancestor have WS_VISIBLE.
bool IsVisibleLocked(const Window& window);

Window& TopLevelOfLocked(Window& window);
bool IsAncestorLocked(const Window& ancestor, const Window& window);

// The window rectangle and the client area's origin, in screen coordinates.
RECT ScreenRectLocked(const Window& window);
POINT ClientOriginLocked(const Window& window);

// Where the client area lies in the top-level window's own coordinates (0, 0 = its corner).
POINT OffsetInTopLevelLocked(const Window& window);

// Linking into and out of the parent's children, and moving in the z-order. `insertAfter`
// is HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST or a sibling; false when nothing
// changed.
void LinkLocked(Window& parent, std::shared_ptr<Window> child, bool atTop);
std::shared_ptr<Window> UnlinkLocked(Window& child);
bool RestackLocked(Window& window, HWND insertAfter);

// The top-level windows, topmost first.
std::vector<HWND> TopLevelOrderLocked();

// The window and all its descendants, parents before their children.
void CollectTreeLocked(Window& root, std::vector<std::shared_ptr<Window>>& out);

}  // namespace plat::user
