#include "platform/user/model/Screen.h"

#include "platform/win32/WinUser.h"
#include "platform/user/model/InputRouter.h"

namespace plat::user {

display::DisplayBackend& Screen()
{
    // The backend copies the colour at creation; GetSysColor takes no lock.
    return display::Open(display::DisplaySettings{GetSysColor(COLOR_BACKGROUND), &DeliverInput});
}

}  // namespace plat::user
