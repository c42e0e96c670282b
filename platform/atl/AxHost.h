// The kit's control hosting: the window class "AtlAxWin" and the messages "WM_ATLGETHOST"
// and "WM_ATLGETCONTROL", registered once per process before the first dialog with control
// hosting runs. The demo's templates hold no hosted control, so the class's windows only
// ever get default processing; the class and the messages exist for templates that do.
#pragma once

#include "platform/win32/win32.h"

#include <mutex>

namespace atlkit {

class CAxHost {
public:
    // Registers what control hosting needs, the first time only; later calls find it
    // registered and change nothing.
    static void Register(HINSTANCE instance)
    {
        static std::once_flag once;
        std::call_once(once, [instance] {
            WNDCLASSEXA existing{};
            existing.cbSize = sizeof existing;
            if (!::GetClassInfoExA(instance, kClassName, &existing)) {
                WNDCLASSEXA wc{};
                wc.cbSize = sizeof wc;
                wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
                wc.lpfnWndProc = &::DefWindowProcA;
                wc.hInstance = instance;
                wc.lpszClassName = kClassName;
                ::RegisterClassExA(&wc);
            }
            Messages().getHost = ::RegisterWindowMessageA("WM_ATLGETHOST");
            Messages().getControl = ::RegisterWindowMessageA("WM_ATLGETCONTROL");
        });
    }

    static UINT GetHostMessage() { return Messages().getHost; }
    static UINT GetControlMessage() { return Messages().getControl; }

    static constexpr const char* kClassName = "AtlAxWin";

private:
    struct RegisteredMessages {
        UINT getHost = 0;
        UINT getControl = 0;
    };
    static RegisteredMessages& Messages()
    {
        static RegisteredMessages messages;
        return messages;
    }
};

}  // namespace atlkit
