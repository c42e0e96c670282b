// The state calls of a DC: colours, background mode, device capabilities.
#include "platform/win32/WinGdi.h"
#include "platform/core/HandleTable.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/LogicalDpi.h"

using plat::HandleTable;
using plat::gdi::DeviceContext;

namespace {

// The one display device every DC belongs to.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kScreenBitsPixel = 32;

}  // namespace

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color)
{
    auto dc = HandleTable::Get().Find<DeviceContext>(hdc);
    return dc ? dc->SetTextColor(color) : CLR_INVALID;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color)
{
    auto dc = HandleTable::Get().Find<DeviceContext>(hdc);
    return dc ? dc->SetBkColor(color) : CLR_INVALID;
}

int WINAPI SetBkMode(HDC hdc, int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    auto dc = HandleTable::Get().Find<DeviceContext>(hdc);
    return dc ? dc->SetBkMode(mode) : 0;
}

int WINAPI GetDeviceCaps(HDC hdc, int index)
{
    if (!HandleTable::Get().Find<DeviceContext>(hdc)) return 0;
    // A memory DC reports the device it is compatible with, whatever bitmap it holds.
    switch (index) {
    case HORZRES: return kScreenWidth;
    case VERTRES: return kScreenHeight;
    case BITSPIXEL: return kScreenBitsPixel;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return plat::gdi::LogicalDpi();
    default: return 0;
    }
}

BOOL WINAPI GdiFlush()
{
    // Every call draws before it returns; there is no batch to flush.
    return TRUE;
}
