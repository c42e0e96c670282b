#include "platform/gdi/WindowDc.h"

#include "platform/core/HandleTable.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/RecycledBlocks.h"

#include <new>

namespace plat::gdi {

HDC CreateWindowDc(std::shared_ptr<PixelBuffer> pixels, POINT origin, RECT clip)
{
    if (!pixels) return nullptr;
    try {
        return static_cast<HDC>(
            HandleTable::Get().Add(MakeRecycled<DeviceContext>(std::move(pixels), origin, clip)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool DeleteWindowDc(HDC dc, bool* drawn)
{
    // A memory DC is DeleteDC's to delete, not ReleaseDC's.
    auto found = std::static_pointer_cast<DeviceContext>(HandleTable::Get().RemoveUnless(
        dc, DeviceContext::kKind, [](const Object& object) { return static_cast<const DeviceContext&>(object).IsMemory(); }));
    if (!found) return false;
    const bool changed = found->CloseTellingPixelsChanged();
    if (drawn) *drawn = changed;
    return true;
}

}  // namespace plat::gdi
