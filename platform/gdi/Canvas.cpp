/*
 * Turns a DC handle into a snapshot without entering the DC, so a thread inside it does not
 * matter.
 */
#include "platform/gdi/Canvas.h"

#include "platform/core/HandleTable.h"
#include "platform/gdi/DeviceContext.h"

namespace plat::gdi {

std::optional<Canvas> CanvasOf(HDC dc)
{
    auto found = HandleTable::Get().Find<DeviceContext>(dc);
    if (!found) return std::nullopt;
    Canvas canvas = found->Snapshot();
    if (!canvas.buffer) return std::nullopt;
    return canvas;
}

}  // namespace plat::gdi
