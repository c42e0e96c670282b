// How LoadIconA and LoadCursorA find an icon: the group resource by name, the image in it
// that suits the size, that image's own resource, and the one shared handle for it.
#pragma once

#include "platform/win32/WinTypes.h"

namespace plat::user {

// Without a module: the system's icon or cursor of that id. With one: its RT_GROUP_ICON or
// RT_GROUP_CURSOR resource of that name, and the image nearest to width x height. Null with
// the last error set when there is none: as FindResourceA sets it for a missing resource,
// ERROR_RESOURCE_DATA_NOT_FOUND for a group or image that cannot be read.
HICON LoadSharedIcon(HINSTANCE instance, LPCSTR name, bool cursor, int width, int height);

}  // namespace plat::user
