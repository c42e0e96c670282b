#include "platform/testing/MessagePump.h"

#include "platform/win32/WinUser.h"

#include <algorithm>
#include <vector>

namespace plat::testing {

int PumpMessages(HWND window)
{
    int dispatched = 0;
    std::vector<HWND> painted;
    MSG msg;
    while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_PAINT) {
            // Posted messages come before paints, so a window painted once already means
            // that only paints are left. Dropping this one loses nothing: WM_PAINT is made
            // again for as long as the window stays invalid.
            if (std::find(painted.begin(), painted.end(), msg.hwnd) != painted.end()) break;
            painted.push_back(msg.hwnd);
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        ++dispatched;
    }
    return dispatched;
}

}  // namespace plat::testing
