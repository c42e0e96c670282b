#include "platform/gdi/StockObjects.h"

#include "platform/win32/WinGdi.h"
#include "platform/core/HandleTable.h"
#include "platform/gdi/LogicalDpi.h"

#include <cstring>

namespace plat::gdi {

namespace {

LOGFONTA Request(LONG height, LONG weight, const char* face)
{
    LOGFONTA request{};
    request.lfHeight = height;
    request.lfWeight = weight;
    request.lfCharSet = ANSI_CHARSET;
    request.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strncpy(request.lfFaceName, face, LF_FACESIZE - 1);
    return request;
}

// The system font draws what nobody chose a font for: bold, 16 pixels from the top of the
// cell to the bottom at 96 DPI, in the face named "System" (whatever fontconfig makes of that).
LOGFONTA SystemFontRequest() { return Request((16 * plat::gdi::LogicalDpi() + 48) / 96, FW_BOLD, "System"); }

// The default font of menus and dialogs, documented as Tahoma at 8 points: -11 at 96 DPI.
LOGFONTA GuiFontRequest() { return Request(-((8 * plat::gdi::LogicalDpi() + 36) / 72), FW_NORMAL, "Tahoma"); }

}  // namespace

const StockObjects& StockObjects::Get()
{
    // Never destroyed: DCs that outlive static destruction still point at these.
    static const StockObjects* stock = new StockObjects;
    return *stock;
}

StockObjects::StockObjects()
{
    static_assert(WHITE_BRUSH == 0 && NULL_BRUSH == kBrushCount - 1);
    const PermanentObject permanent;
    const COLORREF colors[kBrushCount - 1] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                              RGB(64, 64, 64), RGB(0, 0, 0)};
    for (int i = 0; i < kBrushCount - 1; ++i) brushes[i] = std::make_shared<Brush>(colors[i], permanent);
    brushes[NULL_BRUSH] = std::make_shared<Brush>(Brush::HollowBrush{}, permanent);

    auto& table = HandleTable::Get();
    for (int i = 0; i < kBrushCount; ++i) brushHandles[i] = static_cast<HBRUSH>(table.Add(brushes[i]));

    defaultBitmap = std::make_shared<Bitmap>(1, 1, 1, permanent);
    defaultBitmapHandle = static_cast<HBITMAP>(table.Add(defaultBitmap));

    systemFont = std::make_shared<Font>(SystemFontRequest(), permanent);
    systemFontHandle = static_cast<HFONT>(table.Add(systemFont));
    guiFont = std::make_shared<Font>(GuiFontRequest(), permanent);
    guiFontHandle = static_cast<HFONT>(table.Add(guiFont));
}

HGDIOBJ StockObjects::Handle(int index) const
{
    if (index >= 0 && index < kBrushCount) return brushHandles[index];
    if (index == SYSTEM_FONT) return systemFontHandle;
    if (index == DEFAULT_GUI_FONT) return guiFontHandle;
    return nullptr;
}

}  // namespace plat::gdi
