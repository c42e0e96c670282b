// GetPixel and SetPixel.
#include "platform/win32/WinGdi.h"
#include "platform/core/HandleTable.h"
#include "platform/gdi/DcEntry.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Raster.h"

using plat::HandleTable;
using plat::gdi::DcEntry;
using plat::gdi::DeviceContext;

COLORREF WINAPI GetPixel(HDC hdc, int x, int y)
{
    DcEntry dc(HandleTable::Get().Find<DeviceContext>(hdc));
    // A handle that yields no DC and a point outside the clip or the buffer both give CLR_INVALID.
    return dc ? plat::gdi::ReadPixel(dc->Snapshot(), x, y) : CLR_INVALID;
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    DcEntry dc(HandleTable::Get().Find<DeviceContext>(hdc));
    // The result is the colour stored, not the one asked for: on a monochrome canvas RGB(200, 200,
    // 200) comes back white.
    return dc ? plat::gdi::WritePixel(dc->Snapshot(), x, y, color) : CLR_INVALID;
}
