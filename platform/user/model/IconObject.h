// What an HICON or HCURSOR names: an icon image behind a handle of the icon or cursor kind.
//
// Every icon of the stand-in is shared, as the platform shares the icons and cursors it loads
// from resources: it lives as long as the process and destroying its handle does nothing.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/core/Object.h"
#include "platform/user/model/IconImage.h"

#include <memory>

namespace plat::user {

class IconObject : public Object {
public:
    explicit IconObject(std::shared_ptr<const IconImage> image);

    const std::shared_ptr<const IconImage>& Image() const { return image; }

private:
    const std::shared_ptr<const IconImage> image;
};

// The icon or cursor behind the handle (HCURSOR and HICON are one type, and every call
// that takes one takes the other), or null.
std::shared_ptr<IconObject> FindIcon(HICON handle);

// The picture of an icon or cursor, for the display backends (a window's icon, the pointer's
// shape), or null for a handle that names none.
std::shared_ptr<const IconImage> IconImageOf(HICON handle);

}  // namespace plat::user
