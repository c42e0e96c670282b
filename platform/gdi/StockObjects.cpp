#include "platform/gdi/StockObjects.h"

#include "platform/win32/WinGdi.h"
#include "platform/core/HandleTable.h"

namespace plat::gdi {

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
}

HGDIOBJ StockObjects::Handle(int index) const
{
    if (index >= 0 && index < kBrushCount) return brushHandles[index];
    return nullptr;
}

}  // namespace plat::gdi
