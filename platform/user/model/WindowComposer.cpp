#include "platform/user/model/WindowComposer.h"

#include "platform/core/RectMath.h"
#include "platform/gdi/AnsiCharacters.h"
#include "platform/user/model/DialogManager.h"
#include "platform/user/model/IconObject.h"
#include "platform/user/model/Screen.h"
#include "platform/user/model/NonClientLayout.h"
#include "platform/user/model/WindowTree.h"

#include <algorithm>
#include <mutex>
#include <new>

namespace plat::user {

namespace {

// A child's rectangle starts at its parent's client origin, and its insets lead on to its own
// client area: parent client at (4, 23), child at (10, 10) with insets of 1 gives (15, 34).
POINT ChildClientAt(const Window& child, POINT parentClientAt)
{
    return POINT{parentClientAt.x + child.rect.left + child.insets.left,
                 parentClientAt.y + child.rect.top + child.insets.top};
}

// Whether an opaque child paints every pixel of `clip` over the window's own: an animation
// presents exactly its control's area, and the dialog's pixels under it need no copying.
bool HiddenByAChild(const Window& window, POINT clientAt, const RECT& clip)
{
    for (const auto& child : window.children) {
        // A see-through child may leave gaps and one without a buffer paints nothing, so neither
        // can hide the window.
        if (!(child->style & WS_VISIBLE) || child->seeThrough || !child->pixels) continue;
        const POINT at = ChildClientAt(*child, clientAt);
        const gdi::PixelBuffer& pixels = *child->pixels;
        std::unique_lock lock(pixels.Mutex());
        // The buffer can be smaller than the client area, so only their overlap counts as painted.
        // Each child is tested alone: two that cover the clip only together do not count.
        const RECT painted =
            Intersect(RectAt(at, child->ClientWidth(), child->ClientHeight()), RectAt(at, pixels.Width(), pixels.Height()));
        lock.unlock();
        if (Encloses(painted, clip)) return true;
    }
    return false;
}

// Draws the window's client pixels and its children into the patch. `clientAt` is the
// client area's origin and `clip` the visible part, both in the top-level's coordinates.
void DrawClientTree(const Window& window, gdi::PixelBuffer& patch, POINT patchOrigin, POINT clientAt, RECT clip)
{
    // The clip is a copy that narrows at each level, so no descendant can draw outside an
    // ancestor's client area.
    clip = Intersect(clip, RectAt(clientAt, window.ClientWidth(), window.ClientHeight()));
    if (IsEmpty(clip)) return;
    if (window.pixels && !HiddenByAChild(window, clientAt, clip)) {
        const gdi::PixelBuffer& source = *window.pixels;
        std::lock_guard lock(source.Mutex());
        const RECT have = Intersect(clip, RectAt(clientAt, source.Width(), source.Height()));
        const LONG haveWidth = Width(have);
        for (LONG y = have.top; y < have.bottom; ++y) {
            // Source and patch count from different origins. With the client at (4, 23), the patch
            // at (10, 40) and a pixel at (12, 50), the source is column 8 of row 27 and the target
            // column 2 of row 10.
            const std::uint32_t* from = source.Row(y - clientAt.y) + (have.left - clientAt.x);
            std::uint32_t* to = patch.Row(y - patchOrigin.y) + (have.left - patchOrigin.x);
            if (window.seeThrough) {
                // Skipped pixels keep what the parent and lower siblings have already drawn into
                // the patch.
                for (LONG x = 0; x < haveWidth; ++x)
                    if (from[x] != Window::kUnpainted) to[x] = from[x];
            } else {
                std::copy(from, from + haveWidth, to);
            }
        }
    }
    // Children are stored topmost first, so walking backwards draws the topmost last, over the
    // others.
    for (auto it = window.children.rbegin(); it != window.children.rend(); ++it) {
        const Window& child = **it;
        if (!(child.style & WS_VISIBLE)) continue;
        DrawClientTree(child, patch, patchOrigin, ChildClientAt(child, clientAt), Intersect(clip, Offset(child.rect, clientAt)));
    }
}

}  // namespace

void AddSurfaceLocked(Window& topLevel)
{
    auto& screen = plat::user::Screen();
    screen.CreateSurface(topLevel.handle, topLevel.rect);
    if (topLevel.owner) screen.SetSurfaceOwner(topLevel.handle, topLevel.owner);
    // A window of the dialog class, or framed as a dialog, is one to the window system too.
    const bool dialog = (topLevel.exStyle & WS_EX_DLGMODALFRAME) ||
                        (topLevel.windowClass && topLevel.windowClass->name == kDialogClass);
    if (dialog) screen.SetSurfaceDialog(topLevel.handle, true);
    ShowTitleLocked(topLevel);
    RestackSurfacesLocked();
}

void RemoveSurfaceLocked(Window& topLevel) { plat::user::Screen().DestroySurface(topLevel.handle); }

void PresentTopLevelAreaLocked(Window& topLevel, const RECT& area)
{
    // Changes to a hidden window are dropped here; ConfigureSurfaceLocked presents the whole
    // window when it becomes visible.
    if (!(topLevel.style & WS_VISIBLE)) return;
    const RECT part = Intersect(area, RECT{0, 0, topLevel.Width(), topLevel.Height()});
    if (IsEmpty(part)) return;
    try {
        auto patch = std::make_shared<gdi::PixelBuffer>(Width(part), Height(part));
        const POINT origin{part.left, part.top};
        PaintNonClientLocked(topLevel, patch, origin);
        DrawClientTree(topLevel, *patch, origin, POINT{topLevel.insets.left, topLevel.insets.top}, part);
        plat::user::Screen().Present(topLevel.handle, *patch, origin);
    } catch (const std::bad_alloc&) {
        // The display keeps what it showed; the next change presents again.
    }
}

void PresentClientLocked(Window& window, const RECT& clientArea)
{
    if (window.isDesktop || !IsVisibleLocked(window)) return;
    const RECT part = Intersect(clientArea, window.ClientRect());
    if (IsEmpty(part)) return;
    const POINT at = OffsetInTopLevelLocked(window);
    PresentTopLevelAreaLocked(TopLevelOfLocked(window), Offset(part, at));
}

void ConfigureSurfaceLocked(Window& topLevel)
{
    const bool visible = (topLevel.style & WS_VISIBLE) != 0;
    // Placement goes first, so the surface has its new size before the pixels for it arrive.
    plat::user::Screen().ConfigureSurface(topLevel.handle, topLevel.rect, visible);
    if (visible) PresentTopLevelAreaLocked(topLevel, RECT{0, 0, topLevel.Width(), topLevel.Height()});
}

void RestackSurfacesLocked()
{
    std::vector<HWND> order = TopLevelOrderLocked();
    plat::user::Screen().RestackSurfaces(order);
}

void ShowTitleLocked(Window& window)
{
    if (!window.IsTopLevel()) return;
    plat::user::Screen().SetSurfaceTitle(window.handle, gdi::Utf8FromAnsi(window.text));
}

void ShowIconsLocked(Window& window)
{
    if (!window.IsTopLevel()) return;
    std::vector<display::ArgbImage> icons;
    std::vector<std::shared_ptr<const IconImage>> held;
    // The same icon in both places is one picture to the window system.
    std::vector<HICON> handles{window.bigIcon};
    if (window.smallIcon != window.bigIcon) handles.push_back(window.smallIcon);
    for (HICON icon : handles) {
        auto image = IconImageOf(icon);
        if (!image) continue;
        icons.push_back(display::ArgbImage{image->width, image->height, image->argb, image->hotSpot, nullptr});
        held.push_back(std::move(image));
    }
    plat::user::Screen().SetSurfaceIcons(window.handle, icons);
}

void ShowModalLocked(Window& window)
{
    if (!window.IsTopLevel()) return;
    plat::user::Screen().SetSurfaceModal(window.handle, true);
}

}  // namespace plat::user
