// A registered window class.
#pragma once

#include "platform/win32/WinUser.h"

#include <string>

namespace plat::user {

struct WindowClass {
    std::string name;  // as registered; lookups ignore case
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int classExtraBytes = 0;
    int windowExtraBytes = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    // The menu name as given: an integer resource id (kept as its value) or a string.
    LPCSTR menuNameId = nullptr;
    std::string menuName;
    // System classes ("static", ...) are found from every module and never unregistered.
    bool system = false;
    // For a system class: whether a window of this style is drawn see-through (its unpainted
    // pixels show what lies beneath, as a group box's inside does). Null: never.
    bool (*seeThrough)(DWORD style) = nullptr;
    // Windows of this class that exist; a class with windows cannot be unregistered.
    int windowCount = 0;
};

}  // namespace plat::user
