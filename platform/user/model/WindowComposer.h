// USER's side of the display seam: turns window changes into what the backend shows.
//
// A top-level window's picture is composed here: its non-client look, its client pixels,
// and its visible children's pixels over them in z-order, each clipped to its parent's
// client area. The backend gets only finished pixels and the placement of top-level
// surfaces (see display/DisplayBackend.h). Every function expects USER's lock held.
#pragma once

#include "platform/user/model/Window.h"

namespace plat::user {

// A top-level window was created or is going away.
void AddSurfaceLocked(Window& topLevel);
void RemoveSurfaceLocked(Window& topLevel);

// Part of a window's client area has new pixels (client coordinates).
void PresentClientLocked(Window& window, const RECT& clientArea);

// Part of a top-level window changed (the window's own coordinates), e.g. where a child
// was or now is.
void PresentTopLevelAreaLocked(Window& topLevel, const RECT& area);

// A top-level window moved, changed size or visibility: placement, and all of it anew.
void ConfigureSurfaceLocked(Window& topLevel);

// The stacking of top-level windows changed.
void RestackSurfacesLocked();

// What a window system shows of a top-level window beside its pixels: its text as the title,
// its icons (WM_SETICON), and that it runs modally over its owner (told before it shows).
// Nothing for a window that is not top-level.
void ShowTitleLocked(Window& window);
void ShowIconsLocked(Window& window);
void ShowModalLocked(Window& window);

}  // namespace plat::user
