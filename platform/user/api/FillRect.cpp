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
    auto& table = plat::HandleTable::Get();
    const plat::CallSite site = plat::CallSite::Current();
    const auto call = [&] { return plat::trace::CallName(site.function_name()); };

    // The DC entered for the call; a refusal is said as its own lookup would say it.
    const auto enter = [&](std::shared_ptr<plat::Object> found) {
        if (!found && hDC) [[unlikely]]
            table.TraceRefused(hDC, plat::gdi::DeviceContext::kKind, call());
        return plat::gdi::DcEntry(std::static_pointer_cast<plat::gdi::DeviceContext>(std::move(found)), site);
    };
    const auto fill = [&](plat::gdi::DcEntry& dc, std::uint32_t color) {
        plat::gdi::FillBox(dc->Snapshot(), plat::gdi::Box{lprc->left, lprc->top, lprc->right, lprc->bottom}, color);
        return 1;
    };

    // A colour index + 1 in place of a brush (as class backgrounds use) stands for that
    // system colour's brush. Real handles never come this low. Those brushes live as long as
    // the process and keep their colours, so only the DC is looked up.
    const auto value = reinterpret_cast<std::uintptr_t>(hbr);
    if (value >= 1 && value <= COLOR_MENUBAR + 1) {
        const int index = static_cast<int>(value) - 1;
        plat::gdi::DcEntry dc = enter(table.Find(hDC, plat::gdi::DeviceContext::kKind));
        // An index the platform leaves unassigned has no brush.
        if (!dc || !lprc || !GetSysColorBrush(index)) return 0;
        return fill(dc, GetSysColor(index));
    }

    // The DC and the brush under one lock of the table.
    auto found = table.FindTwo(hDC, plat::gdi::DeviceContext::kKind, hbr, plat::gdi::Brush::kKind);
    plat::gdi::DcEntry dc = enter(std::move(found.first));
    if (!dc || !lprc) return 0;
    if (!found.second) {
        if (hbr) table.TraceRefused(hbr, plat::gdi::Brush::kKind, call());
        return 0;
    }
    const auto& brush = static_cast<const plat::gdi::Brush&>(*found.second);
    if (brush.Hollow()) return 1;
    return fill(dc, brush.Color());
}
