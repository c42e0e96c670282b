// TextOutA.
#include "platform/win32/WinGdi.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GlyphRaster.h"
#include "platform/gdi/LinePainter.h"

#include <string_view>

using plat::HandleTable;
using plat::gdi::DeviceContext;

// Draws c bytes of a string at (x, y) in the DC's selected font: the face lays them out as one
// run, which PaintTextLine paints with no limit box. The font's request supplies underline and
// strikeout, the DC's background mode the opaque setting.
BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c)
{
    if (plat::ShouldFail("TextOutA")) return FALSE;
    auto dc = HandleTable::Get().Find<DeviceContext>(hdc);
    // A null string is accepted only with a count of zero, and is then laid out as empty text.
    if (!dc || c < 0 || (c > 0 && !lpString)) return FALSE;
    auto font = dc->SelectedFont();
    auto face = font ? font->Face() : nullptr;
    if (!face) return FALSE;
    const auto run = face->Layout(std::string_view(lpString ? lpString : "", static_cast<std::size_t>(c)));
    const LOGFONTA& request = font->Request();
    const plat::gdi::LineStyle style{dc->BkMode() == OPAQUE, request.lfUnderline != 0, request.lfStrikeOut != 0};
    plat::gdi::PaintTextLine(dc->Snapshot(), face->Metrics(), style, run, x, y, plat::gdi::kNoLimit);
    return TRUE;
}
