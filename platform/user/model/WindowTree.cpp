#include "platform/user/model/WindowTree.h"

#include "platform/core/HandleTable.h"
#include "platform/core/RectMath.h"
#include "platform/user/model/Screen.h"

#include <algorithm>

namespace plat::user {

namespace {

Window* MakeDesktop()
{
    auto desktop = std::make_shared<Window>();
    desktop->windowClass = std::make_shared<WindowClass>();
    desktop->windowClass->name = "#32769";
    desktop->windowClass->system = true;
    desktop->procedure = &DefWindowProcA;
    // WS_VISIBLE matters here: IsVisibleLocked walks up to the desktop too, so without it no
    // window would count as visible.
    desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    desktop->isDesktop = true;
    desktop->handle = static_cast<HWND>(HandleTable::Get().Add(desktop));
    return desktop.get();  // the handle table keeps it for the life of the process
}

Window& Desktop()
{
    static Window* desktop = MakeDesktop();
    return *desktop;
}

// The desktop is made before main, so a test's baseline count of windows already has it.
[[maybe_unused]] const bool desktopMadeEarly = (Desktop(), true);

std::vector<std::shared_ptr<Window>>::iterator FindChild(Window& parent, const Window& child)
{
    return std::find_if(parent.children.begin(), parent.children.end(),
                        [&](const auto& c) { return c.get() == &child; });
}

}  // namespace

Window& DesktopLocked() { return Desktop(); }

bool IsDesktopHandle(HWND handle) { return handle != nullptr && handle == Desktop().handle; }

std::shared_ptr<Window> FindWindowLocked(HWND handle) { return HandleTable::Get().Find<Window>(handle); }

Window* detail::WindowFromTableLocked(HWND handle)
{
    auto* window = static_cast<Window*>(HandleTable::Get().Peek(handle, Window::kKind));
    if (window) lastFound = LastFound{handle, window};
    return window;
}

void ForgetFoundLocked(HWND handle)
{
    if (detail::lastFound.handle == handle) detail::lastFound = detail::LastFound{};
}

bool IsVisibleLocked(const Window& window)
{
    for (const Window* w = &window; w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

Window& TopLevelOfLocked(Window& window)
{
    // The desktop, or a window without a parent, is returned as its own top level.
    Window* w = &window;
    while (w->parent && !w->parent->isDesktop) w = w->parent;
    return *w;
}

// The walk starts at the parent, so a window is not its own ancestor.
bool IsAncestorLocked(const Window& ancestor, const Window& window)
{
    for (const Window* w = window.parent; w; w = w->parent)
        if (w == &ancestor) return true;
    return false;
}

RECT ScreenRectLocked(const Window& window)
{
    if (window.isDesktop) {
        SIZE screen = plat::user::Screen().ScreenSize();
        return RECT{0, 0, screen.cx, screen.cy};
    }
    // The client origins of the ancestors add up; the desktop's is the screen's corner.
    POINT origin{0, 0};
    for (const Window* p = window.parent; p && !p->isDesktop; p = p->parent) {
        origin.x += p->rect.left + p->insets.left;
        origin.y += p->rect.top + p->insets.top;
    }
    return Offset(window.rect, origin);
}

POINT ClientOriginLocked(const Window& window)
{
    if (window.isDesktop) return POINT{0, 0};
    RECT r = ScreenRectLocked(window);
    return POINT{r.left + window.insets.left, r.top + window.insets.top};
}

POINT OffsetInTopLevelLocked(const Window& window)
{
    POINT offset{window.insets.left, window.insets.top};
    // Stops before adding the top-level's own rectangle, which is in screen coordinates. A child
    // at (10, 10) with insets of 1, under a top-level with insets 4 and 23, gives (15, 34).
    for (const Window* w = &window; w->parent && !w->parent->isDesktop; w = w->parent) {
        offset.x += w->rect.left + w->parent->insets.left;
        offset.y += w->rect.top + w->parent->insets.top;
    }
    return offset;
}

void LinkLocked(Window& parent, std::shared_ptr<Window> child, bool atTop)
{
    child->parent = &parent;
    if (atTop) {
        parent.children.insert(parent.children.begin(), std::move(child));
    } else {
        parent.children.push_back(std::move(child));
    }
}

// Hands the tree's share to the caller, so the window outlives its removal at least until that is
// let go. The parent pointer is not reset; a second call finds no entry and returns null.
std::shared_ptr<Window> UnlinkLocked(Window& child)
{
    if (!child.parent) return nullptr;
    Window& parent = *child.parent;
    auto it = FindChild(parent, child);
    std::shared_ptr<Window> kept;
    if (it != parent.children.end()) {
        kept = std::move(*it);
        parent.children.erase(it);
    }
    return kept;
}

bool RestackLocked(Window& window, HWND insertAfter)
{
    if (!window.parent) return false;
    auto& siblings = window.parent->children;
    auto it = FindChild(*window.parent, window);
    if (it == siblings.end()) return false;
    // The index before removal compares directly with the one used for insertion, since both give
    // the window's place in the full list.
    const auto oldIndex = it - siblings.begin();
    std::shared_ptr<Window> self = std::move(*it);
    siblings.erase(it);

    std::size_t index = 0;  // HWND_TOP, HWND_TOPMOST, HWND_NOTOPMOST: the top
    if (insertAfter == HWND_BOTTOM) {
        index = siblings.size();
    } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
        auto after = std::find_if(siblings.begin(), siblings.end(),
                                  [&](const auto& c) { return c->handle == insertAfter; });
        // Not a sibling: the window keeps its place.
        index = after == siblings.end() ? static_cast<std::size_t>(oldIndex)
                                        : static_cast<std::size_t>(after - siblings.begin()) + 1;
    }
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    return static_cast<std::ptrdiff_t>(index) != oldIndex;
}

// Hidden windows are listed too.
std::vector<HWND> TopLevelOrderLocked()
{
    std::vector<HWND> order;
    for (const auto& w : Desktop().children) order.push_back(w->handle);
    return order;
}

void CollectTreeLocked(Window& root, std::vector<std::shared_ptr<Window>>& out)
{
    // The output doubles as the work list: each entry appends its children, level by level.
    // Starting at the old size leaves entries already in the vector unexpanded.
    std::size_t start = out.size();
    // The table supplies a shared pointer for the root; if its handle is no longer live, nothing
    // is collected.
    if (auto self = FindWindowLocked(root.handle)) out.push_back(std::move(self));
    for (std::size_t i = start; i < out.size(); ++i)
        for (const auto& child : out[i]->children) out.push_back(child);
}

}  // namespace plat::user
