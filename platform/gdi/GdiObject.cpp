// The calls common to every GDI object: SelectObject, DeleteObject, GetObjectType,
// GetObjectA, GetStockObject.
#include "platform/win32/WinGdi.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"
#include "platform/core/Trace.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DcEntry.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/StockObjects.h"

#include <cstring>

using plat::HandleTable;
using plat::ObjectKind;
using plat::gdi::Bitmap;
using plat::gdi::Brush;
using plat::gdi::DeviceContext;
using plat::gdi::Font;

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h)
{
    if (plat::ShouldFail("SelectObject")) return nullptr;
    auto& table = HandleTable::Get();
    // Both handles under one lock of the table.
    auto found = table.FindTwo(hdc, DeviceContext::kKind, h, ObjectKind::Count);
    if (!found.first && hdc) [[unlikely]]
        table.TraceRefused(hdc, DeviceContext::kKind, plat::trace::CallName(plat::CallSite::Current().function_name()));
    plat::gdi::DcEntry dc(std::static_pointer_cast<DeviceContext>(std::move(found.first)));
    if (!dc || !h) return nullptr;
    std::shared_ptr<plat::Object> object = std::move(found.second);
    if (!object) return nullptr;
    switch (object->Kind()) {
    case ObjectKind::Bitmap:
        return dc->SelectBitmap(static_cast<HBITMAP>(h), std::static_pointer_cast<Bitmap>(std::move(object)));
    case ObjectKind::Brush:
        return dc->SelectBrush(static_cast<HBRUSH>(h), std::static_pointer_cast<Brush>(std::move(object)));
    case ObjectKind::Font:
        return dc->SelectFont(static_cast<HFONT>(h), std::static_pointer_cast<Font>(std::move(object)));
    default: return nullptr;
    }
}

BOOL WINAPI DeleteObject(HGDIOBJ ho)
{
    // Looked at and removed in one step of the table, so that no call can come between.
    BOOL result = FALSE;
    HandleTable::Get().RemoveWhen(ho, [&](plat::Object& object) {
        switch (object.Kind()) {
        case ObjectKind::Bitmap:
            if (object.Permanent()) {
                result = TRUE;
                return false;
            }
            // Refused while a DC holds it; once claimed, no DC can take it any more.
            if (!static_cast<Bitmap&>(object).Retire()) return false;
            result = TRUE;
            return true;
        // A brush still selected somewhere goes at once: the DC keeps its own reference.
        case ObjectKind::Brush:
        case ObjectKind::Font:
            result = TRUE;
            return !object.Permanent();
        default: return false;
        }
    });
    return result;
}

DWORD WINAPI GetObjectType(HGDIOBJ h)
{
    std::shared_ptr<plat::Object> object = HandleTable::Get().FindAny(h);
    if (!object) return 0;
    switch (object->Kind()) {
    case ObjectKind::DeviceContext:
        return std::static_pointer_cast<DeviceContext>(object)->IsMemory() ? OBJ_MEMDC : OBJ_DC;
    case ObjectKind::Bitmap: return OBJ_BITMAP;
    case ObjectKind::Brush: return OBJ_BRUSH;
    case ObjectKind::Font: return OBJ_FONT;
    default: return 0;
    }
}

int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv)
{
    if (auto font = HandleTable::Get().Probe<Font>(h)) {
        // The LOGFONT the font was made from, whatever face it maps to.
        if (!pv) return static_cast<int>(sizeof(LOGFONTA));
        if (c < static_cast<int>(sizeof(LOGFONTA))) return 0;
        std::memcpy(pv, &font->Request(), sizeof(LOGFONTA));
        return static_cast<int>(sizeof(LOGFONTA));
    }
    if (auto brush = HandleTable::Get().Probe<Brush>(h)) {
        // Fills are solid or hollow; a hollow brush has no colour to tell.
        if (!pv) return static_cast<int>(sizeof(LOGBRUSH));
        if (c < static_cast<int>(sizeof(LOGBRUSH))) return 0;
        const LOGBRUSH info{brush->Hollow() ? UINT{BS_NULL} : UINT{BS_SOLID}, brush->Hollow() ? 0 : brush->Color(), 0};
        std::memcpy(pv, &info, sizeof info);
        return static_cast<int>(sizeof info);
    }
    auto bitmap = HandleTable::Get().Find<Bitmap>(h);
    if (!bitmap) return 0;
    if (!pv) return static_cast<int>(sizeof(BITMAP));
    if (c < static_cast<int>(sizeof(BITMAP))) return 0;

    BITMAP info{};
    info.bmType = 0;
    info.bmWidth = bitmap->Width();
    info.bmHeight = bitmap->Height();
    // Device-dependent rows are padded to whole 16-bit words.
    info.bmWidthBytes = (bitmap->Width() * bitmap->BitsPixel() + 15) / 16 * 2;
    info.bmPlanes = 1;
    info.bmBitsPixel = static_cast<WORD>(bitmap->BitsPixel());
    info.bmBits = nullptr;
    std::memcpy(pv, &info, sizeof info);
    return static_cast<int>(sizeof info);
}

HGDIOBJ WINAPI GetStockObject(int i) { return plat::gdi::StockObjects::Get().Handle(i); }
