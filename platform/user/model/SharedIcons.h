// The icons and cursors handed out so far, so that loading the same one again gives the same
// handle, as the platform does for the icons and cursors of a module and of the system.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/user/model/IconImage.h"

#include <functional>
#include <optional>

namespace plat::user {

// Where a shared icon comes from: the image resource it was read from (its HRSRC), or a
// system icon or cursor by its id.
struct SharedIconKey {
    const void* resource = nullptr;
    WORD systemId = 0;
    bool cursor = false;
    auto operator<=>(const SharedIconKey&) const = default;
};

// The handle for the key, made on first use from what `make` gives; null when `make` gives
// nothing (nothing is remembered then, so a later call tries again).
HICON SharedIcon(const SharedIconKey& key, const std::function<std::optional<IconImage>()>& make);

}  // namespace plat::user
