/*
 * Finds a window's pixel size by climbing its parents to the desktop or the top and taking the
 * smaller size at each level, then carries new sizes down to the descendants' buffers.
 */
#include "platform/user/model/PixelExtent.h"

#include "platform/user/model/Screen.h"

#include <algorithm>
#include <mutex>
#include <new>

namespace plat::user {

SIZE PixelExtentLocked(const Window& window, const Window* parent)
{
    SIZE bound;
    if (!parent || parent->isDesktop) {
        bound = Screen().ScreenSize();
    } else {
        bound = PixelExtentLocked(*parent, parent->parent);
    }
    // A 5000-wide child in a parent that keeps 300 gets 300. A negative bound counts as 0.
    return SIZE{std::min<LONG>(window.ClientWidth(), std::max<LONG>(bound.cx, 0)),
                std::min<LONG>(window.ClientHeight(), std::max<LONG>(bound.cy, 0))};
}

void FitDescendantPixelsLocked(Window& window)
{
    for (const auto& child : window.children) {
        if (!child->pixels) continue;
        const SIZE extent = PixelExtentLocked(*child, &window);
        {
            // Released before the descent, so this walk holds one buffer's mutex at a time.
            std::lock_guard lock(child->pixels->Mutex());
            // Extents further down are bounded by this one, so an unchanged size ends the walk
            // here.
            if (child->pixels->Width() == extent.cx && child->pixels->Height() == extent.cy) continue;
            try {
                child->pixels->Resize(extent.cx, extent.cy, child->BlankPixel());
            } catch (const std::bad_alloc&) {
                continue;
            }
        }
        FitDescendantPixelsLocked(*child);
    }
}

}  // namespace plat::user
