#include "platform/user/model/Screen.h"

#include "platform/win32/WinUser.h"
#include "platform/gdi/LogicalDpi.h"
#include "platform/user/model/InputRouter.h"

namespace plat::user {

display::DisplayBackend& Screen()
{
    // The backend copies the colour at creation; GetSysColor takes no lock.
    static display::DisplayBackend& backend = [] () -> display::DisplayBackend& {
        auto& opened = display::Open(display::DisplaySettings{GetSysColor(COLOR_BACKGROUND), &DeliverInput});
        gdi::SetLogicalDpi(opened.Dpi());
        return opened;
    }();
    return backend;
}

}  // namespace plat::user
