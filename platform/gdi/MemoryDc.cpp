// Memory DCs: CreateCompatibleDC and DeleteDC.
#include "platform/win32/WinGdi.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"
#include "platform/gdi/DcEntry.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/RecycledBlocks.h"

#include <new>

using plat::HandleTable;
using plat::gdi::DeviceContext;

HDC WINAPI CreateCompatibleDC(HDC hdc)
{
    if (plat::ShouldFail("CreateCompatibleDC")) return nullptr;
    // Every device here is the one 32-bit screen, so a given DC only has to be a real one.
    plat::gdi::DcEntry reference(hdc ? HandleTable::Get().Find<DeviceContext>(hdc) : nullptr);
    if (hdc && !reference) return nullptr;
    try {
        return static_cast<HDC>(HandleTable::Get().Add(plat::gdi::MakeRecycled<DeviceContext>()));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

BOOL WINAPI DeleteDC(HDC hdc)
{
    auto& table = HandleTable::Get();
    // A window DC goes back through ReleaseDC or EndPaint, which keep USER's books; deleting
    // it behind USER's back would leave a window pointing at a dead DC. Checked and removed
    // in one step.
    auto dc = std::static_pointer_cast<DeviceContext>(table.RemoveUnless(
        hdc, DeviceContext::kKind, [](const plat::Object& object) { return !static_cast<const DeviceContext&>(object).IsMemory(); }));
    if (!dc) {
        // A window DC is no refusal of the handle; a stale one or another kind is.
        if (hdc && !table.Peek(hdc, DeviceContext::kKind))
            table.TraceRefused(hdc, DeviceContext::kKind, plat::trace::CallName(plat::CallSite::Current().function_name()));
        return FALSE;
    }
    dc->Close();
    return TRUE;
}
