// The kinds of object the stand-in hands out, for handle checks and live counts.
#pragma once

namespace plat {

enum class ObjectKind : int {
    Window,
    DeviceContext,
    Bitmap,
    Brush,
    GlobalBlock,
    Event,
    Thread,
    Resource,
    Picture,
    Stream,
    Icon,
    Cursor,
    Font,
    Count
};

const char* ObjectKindName(ObjectKind kind);

}  // namespace plat
