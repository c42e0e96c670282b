// The system's own icons and cursors, given by LoadIconA and LoadCursorA without a module:
// the arrow, the I-beam, the hourglass and the hand, and the plain application icon.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/user/model/IconImage.h"

#include <optional>

namespace plat::user {

// The picture of a system cursor (IDC_*) or, without `cursor`, a system icon (IDI_*), 32 x 32;
// nothing for an id the system does not have. A cursor carries its names in desktop cursor
// themes, so a window system that has a theme shows the theme's shape instead.
std::optional<IconImage> StockIconImage(WORD id, bool cursor);

}  // namespace plat::user
