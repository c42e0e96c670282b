/*
 * Keeps one atomic count per object kind: the plain constructor adds one, the destructor takes it
 * off again, and permanent objects touch it in neither. The kind is const, so both ends of an
 * object's life reach the same slot.
 */
#include "platform/core/Object.h"

#include <array>
#include <atomic>

namespace plat {

namespace {
// Count must stay the last enumerator, since it sizes this array and the other kinds index it
// unchecked.
std::array<std::atomic<int>, static_cast<int>(ObjectKind::Count)> liveCounts{};
}

Object::Object(ObjectKind k) : kind(k) { liveCounts[static_cast<int>(k)].fetch_add(1, std::memory_order_relaxed); }

Object::Object(ObjectKind k, PermanentObject) : kind(k), permanent(true) {}

Object::~Object()
{
    if (!permanent) liveCounts[static_cast<int>(kind)].fetch_sub(1, std::memory_order_relaxed);
}

int LiveObjectCount(ObjectKind kind) { return liveCounts[static_cast<int>(kind)].load(std::memory_order_relaxed); }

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
