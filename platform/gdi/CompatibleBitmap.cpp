// CreateCompatibleBitmap.
#include "platform/win32/WinGdi.h"
#include "platform/codecs/DecodedImage.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"
#include "platform/gdi/DcEntry.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/RecycledBlocks.h"
#include "platform/gdi/StockObjects.h"

#include <new>

using plat::HandleTable;
using plat::gdi::Bitmap;
using plat::gdi::DeviceContext;

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    if (plat::ShouldFail("CreateCompatibleBitmap")) return nullptr;
    plat::gdi::DcEntry dc(HandleTable::Get().Find<DeviceContext>(hdc));
    if (!dc || cx < 0 || cy < 0) return nullptr;
    // As documented for the platform: a zero side gives a 1 x 1 monochrome bitmap. The stock
    // one serves, so a caller that never deletes it leaks nothing.
    if (cx == 0 || cy == 0) return plat::gdi::StockObjects::Get().DefaultBitmapHandle();
    // Refused before anything of that size is allocated.
    if (!plat::codecs::PictureSizeAllowed(cx, cy)) return nullptr;

    // A memory DC lends the format of the bitmap it holds: monochrome while it still has its
    // stock bitmap. A window DC has the screen's.
    int bitsPixel = 32;
    if (dc->IsMemory()) {
        auto held = dc->SelectedBitmap();
        bitsPixel = held ? held->BitsPixel() : 1;
    }
    try {
        return static_cast<HBITMAP>(HandleTable::Get().Add(plat::gdi::MakeRecycled<Bitmap>(cx, cy, bitsPixel)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
