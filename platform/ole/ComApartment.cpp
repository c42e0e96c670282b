// CoInitialize and CoUninitialize: a per-thread count, as COM keeps one.
//
// Nothing of the stand-in needs an apartment, so the count only gives the documented
// results (S_OK for the first call on a thread, S_FALSE for the others).
#include "platform/win32/WinOle.h"

namespace {
thread_local int apartmentCount = 0;
}

HRESULT WINAPI CoInitialize(LPVOID)
{
    return apartmentCount++ == 0 ? S_OK : S_FALSE;
}

void WINAPI CoUninitialize()
{
    if (apartmentCount > 0) --apartmentCount;
}
