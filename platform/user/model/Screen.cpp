#include "platform/user/model/Screen.h"

#include "platform/win32/WinUser.h"

namespace plat::user {

display::DisplayBackend& Screen()
{
    // The backend copies the colour at creation; GetSysColor takes no lock.
    return display::Open(display::DisplaySettings{GetSysColor(COLOR_BACKGROUND)});
}

}  // namespace plat::user
