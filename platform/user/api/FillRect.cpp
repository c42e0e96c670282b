// FillRect.
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinUser.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DcEntry.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Raster.h"

#include <cstdint>

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    if (plat::ShouldFail("FillRect")) return 0;
    auto& table = plat::HandleTable::Get();
    plat::gdi::DcEntry dc(table.Find<plat::gdi::DeviceContext>(hDC));
    if (!dc || !lprc) return 0;

    // A colour index + 1 in place of a brush (as class backgrounds use) stands for that
    // system colour's brush. Real handles never come this low.
    const auto value = reinterpret_cast<std::uintptr_t>(hbr);
    if (value >= 1 && value <= COLOR_MENUBAR + 1) hbr = GetSysColorBrush(static_cast<int>(value) - 1);
    auto brush = table.Find<plat::gdi::Brush>(hbr);
    if (!brush) return 0;
    if (brush->Hollow()) return 1;

    plat::gdi::FillBox(dc->Snapshot(), plat::gdi::Box{lprc->left, lprc->top, lprc->right, lprc->bottom},
                       brush->Color());
    return 1;
}
