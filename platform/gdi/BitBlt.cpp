// BitBlt.
#include "platform/win32/WinGdi.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"
#include "platform/gdi/DcEntry.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Raster.h"

using plat::HandleTable;
using plat::gdi::DcEntry;
using plat::gdi::DeviceContext;

// Both DCs are entered for the whole call, so one that another thread is inside gives FALSE with
// nothing drawn.
BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    if (plat::ShouldFail("BitBlt")) return FALSE;
    auto& table = HandleTable::Get();
    DcEntry target(table.Find<DeviceContext>(hdc));
    if (!target) return FALSE;

    switch (rop) {
    case SRCCOPY: {
        // If hdcSrc is the same DC as hdc, this second entry nests on the same thread and
        // succeeds. The fills never look at hdcSrc, so it may be null there.
        DcEntry source(table.Find<DeviceContext>(hdcSrc));
        if (!source) return FALSE;
        // Both canvases are taken before any pixel lock, one DC lock at a time.
        plat::gdi::CopyBox(target->Snapshot(), x, y, cx, cy, source->Snapshot(), x1, y1);
        return TRUE;
    }
    case BLACKNESS:
    case WHITENESS: {
        if (cx <= 0 || cy <= 0) return TRUE;
        // The far edges are summed in 64 bits: x = 2147483647 with cx = 10 gives 2147483657
        // instead of overflowing int.
        plat::gdi::Box area{x, y, std::int64_t{x} + cx, std::int64_t{y} + cy};
        plat::gdi::FillBox(target->Snapshot(), area, rop == BLACKNESS ? RGB(0, 0, 0) : RGB(255, 255, 255));
        return TRUE;
    }
    default:
        // No other raster operation is drawn here yet.
        return FALSE;
    }
}
