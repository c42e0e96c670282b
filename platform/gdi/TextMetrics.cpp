// GetTextMetricsA and GetTextExtentPoint32A: measuring with the DC's font.
#include "platform/win32/WinGdi.h"
#include "platform/core/HandleTable.h"
#include "platform/gdi/DeviceContext.h"

#include <string_view>

using plat::HandleTable;
using plat::gdi::DeviceContext;

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm)
{
    auto dc = HandleTable::Get().Find<DeviceContext>(hdc);
    if (!dc || !lptm) return FALSE;
    auto font = dc->SelectedFont();
    return font && font->TextMetrics(*lptm) ? TRUE : FALSE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl)
{
    auto dc = HandleTable::Get().Find<DeviceContext>(hdc);
    if (!dc || !psizl || c < 0 || (c > 0 && !lpString)) return FALSE;
    auto font = dc->SelectedFont();
    auto face = font ? font->Face() : nullptr;
    if (!face) return FALSE;
    // Line breaks are measured as characters like any other, as documented: the height is
    // always one line's.
    const auto run = face->Layout(std::string_view(lpString ? lpString : "", static_cast<std::size_t>(c)));
    psizl->cx = run.width;
    psizl->cy = face->Metrics().Height();
    return TRUE;
}
