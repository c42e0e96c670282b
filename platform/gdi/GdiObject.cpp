// The calls common to every GDI object: SelectObject, DeleteObject, GetObjectType,
// GetObjectA, GetStockObject.
#include "platform/win32/WinGdi.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"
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
    plat::gdi::DcEntry dc(table.Find<DeviceContext>(hdc));
    if (!dc || !h) return nullptr;
    std::shared_ptr<plat::Object> object = table.FindAny(h);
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
    auto& table = HandleTable::Get();
    std::shared_ptr<plat::Object> object = table.FindAny(ho);
    if (!object) return FALSE;
    const ObjectKind kind = object->Kind();
    if (kind == ObjectKind::Bitmap) {
        if (object->Permanent()) return TRUE;
        // Refused while a DC holds it; once claimed, no DC can take it any more.
        if (!std::static_pointer_cast<Bitmap>(object)->Retire()) return FALSE;
        return table.Remove<Bitmap>(ho) ? TRUE : FALSE;
    }
    // A brush still selected somewhere goes at once: the DC keeps its own reference.
    if (kind == ObjectKind::Brush || kind == ObjectKind::Font) {
        if (object->Permanent()) return TRUE;
        return table.Remove(ho, kind) ? TRUE : FALSE;
    }
    return FALSE;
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
