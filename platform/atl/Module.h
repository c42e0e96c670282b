// The kit's module object: the program's instance handle, which also serves as its
// resource instance.
#pragma once

#include "platform/win32/win32.h"

namespace atlkit {

class CComModule {
public:
    // The program offers no COM classes, so the object map is always null.
    HRESULT Init(void* objectMap, HINSTANCE instance)
    {
        (void)objectMap;
        moduleInstance = instance;
        resourceInstance = instance;
        return S_OK;
    }
    void Term() {}

    HINSTANCE GetModuleInstance() const { return moduleInstance; }
    HINSTANCE GetResourceInstance() const
    {
        return resourceInstance ? resourceInstance : reinterpret_cast<HINSTANCE>(::GetModuleHandleA(nullptr));
    }
    void SetResourceInstance(HINSTANCE instance) { resourceInstance = instance; }

private:
    HINSTANCE moduleInstance = nullptr;
    HINSTANCE resourceInstance = nullptr;
};

// The one module object of the program.
inline CComModule& Module()
{
    static CComModule module;
    return module;
}

}  // namespace atlkit
