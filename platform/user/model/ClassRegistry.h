// The window classes of the process.
//
// A class is found as on the platform: a class of the calling module first, then a global
// class (CS_GLOBALCLASS), then a system class. A null instance stands for the program's
// own module. Every member expects USER's lock held.
#pragma once

#include "platform/user/model/WindowClass.h"

#include <memory>
#include <vector>

namespace plat::user {

class ClassRegistry {
public:
    static ClassRegistry& Get();

    // The class by name or by atom (MAKEINTATOM), as CreateWindowExA looks it up.
    std::shared_ptr<WindowClass> FindLocked(LPCSTR name, HINSTANCE instance) const;
    // The same among the classes of no one module (the global and the system classes): what a
    // class lookup without an instance sees.
    std::shared_ptr<WindowClass> FindSharedLocked(LPCSTR name) const;

    // Registers the class; 0 and a last-error code when it cannot be.
    ATOM RegisterLocked(WindowClass windowClass, DWORD& error);
    bool UnregisterLocked(LPCSTR name, HINSTANCE instance, DWORD& error);

    // A class of the system's own ("static", later "button" and the dialog class): found
    // from every module, never unregistered.
    void AddSystemClassLocked(const char* name, WNDPROC procedure, UINT style, HBRUSH background,
                              int windowExtraBytes = 0, HCURSOR cursor = nullptr);

private:
    ClassRegistry();

    std::vector<std::shared_ptr<WindowClass>> classes;
};

// The module a null instance stands for.
HINSTANCE ProgramInstance(HINSTANCE instance);

}  // namespace plat::user
