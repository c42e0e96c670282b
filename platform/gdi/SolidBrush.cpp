// CreateSolidBrush.
#include "platform/win32/WinGdi.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"
#include "platform/gdi/Brush.h"

#include <new>

HBRUSH WINAPI CreateSolidBrush(COLORREF color)
{
    if (plat::ShouldFail("CreateSolidBrush")) return nullptr;
    // Running out of memory has to end here as a null handle, since callers of this C interface
    // check the result and expect no exception.
    try {
        return static_cast<HBRUSH>(plat::HandleTable::Get().Add(std::make_shared<plat::gdi::Brush>(color)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
