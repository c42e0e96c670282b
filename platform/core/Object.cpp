#include "platform/core/Object.h"

namespace plat {

int LiveObjectCount(ObjectKind kind)
{
    return detail::liveCounts[static_cast<int>(kind)].load(std::memory_order_relaxed);
}

const char* ObjectKindName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Window: return "window";
    case ObjectKind::DeviceContext: return "device context";
    case ObjectKind::Bitmap: return "bitmap";
    case ObjectKind::Brush: return "brush";
    case ObjectKind::GlobalBlock: return "global block";
    case ObjectKind::Event: return "event";
    case ObjectKind::Thread: return "thread";
    case ObjectKind::Resource: return "resource";
    case ObjectKind::Picture: return "picture";
    case ObjectKind::Stream: return "stream";
    case ObjectKind::Icon: return "icon";
    case ObjectKind::Cursor: return "cursor";
    case ObjectKind::Font: return "font";
    case ObjectKind::Count: break;
    }
    return "?";
}

}  // namespace plat
