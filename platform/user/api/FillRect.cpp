// FillRect.
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinUser.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"
#include "platform/core/Trace.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DcEntry.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Raster.h"

#include <cstdint>

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    if (plat::ShouldFail("FillRect")) return 0;
    // A colour index + 1 in place of a brush (as class backgrounds use) stands for that
    // system colour's brush. Real handles never come this low.
    const auto value = reinterpret_cast<std::uintptr_t>(hbr);
    if (value >= 1 && value <= COLOR_MENUBAR + 1) hbr = GetSysColorBrush(static_cast<int>(value) - 1);

    // The DC and the brush under one lock of the table; each refusal is said as its own
    // lookup would say it.
    auto& table = plat::HandleTable::Get();
    auto found = table.FindTwo(hDC, plat::gdi::DeviceContext::kKind, hbr, plat::gdi::Brush::kKind);
    const plat::CallSite site = plat::CallSite::Current();
    const auto call = [&] { return plat::trace::CallName(site.function_name()); };
    if (!found.first && hDC) [[unlikely]]
        table.TraceRefused(hDC, plat::gdi::DeviceContext::kKind, call());
    plat::gdi::DcEntry dc(std::static_pointer_cast<plat::gdi::DeviceContext>(std::move(found.first)));
    if (!dc || !lprc) return 0;
    if (!found.second) {
        if (hbr) table.TraceRefused(hbr, plat::gdi::Brush::kKind, call());
        return 0;
    }
    const auto& brush = static_cast<const plat::gdi::Brush&>(*found.second);
    if (brush.Hollow()) return 1;

    plat::gdi::FillBox(dc->Snapshot(), plat::gdi::Box{lprc->left, lprc->top, lprc->right, lprc->bottom},
                       brush.Color());
    return 1;
}
