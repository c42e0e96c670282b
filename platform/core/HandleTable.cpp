#include "platform/core/HandleTable.h"

#include <utility>

namespace plat {

namespace {

constexpr std::size_t kFirstSlots = 256;

// Windows are USER's: its calls say their refusals themselves (CallFailure), so that the
// lookups that only ask whether a window still lives stay quiet.
bool ChannelOf(ObjectKind kind, trace::Channel& channel)
{
    switch (kind) {
    case ObjectKind::DeviceContext:
    case ObjectKind::Bitmap:
    case ObjectKind::Brush:
    case ObjectKind::Font: channel = trace::Channel::Gdi; return true;
    case ObjectKind::Picture:
    case ObjectKind::Stream: channel = trace::Channel::Picture; return true;
    case ObjectKind::GlobalBlock:
    case ObjectKind::Event:
    case ObjectKind::Thread:
    case ObjectKind::Resource: channel = trace::Channel::Kernel; return true;
    case ObjectKind::Icon:
    case ObjectKind::Cursor: channel = trace::Channel::User; return true;
    default: return false;
    }
}

}  // namespace

void HandleTable::TraceRefused(const void* handle, ObjectKind expected, std::string_view name) const
{
    trace::Channel channel{};
    if (!ChannelOf(expected, channel) || !trace::On(channel)) return;
    const auto found = FindAny(handle);
    if (found)
        trace::Line(channel, "%.*s refused: handle %p is a %s, not a %s", static_cast<int>(name.size()), name.data(),
                    handle, ObjectKindName(found->Kind()), ObjectKindName(expected));
    else
        trace::Line(channel, "%.*s refused: handle %p is stale (no live %s has it)", static_cast<int>(name.size()),
                    name.data(), handle, ObjectKindName(expected));
}

void HandleTable::Grow()
{
    const std::size_t count = slots.empty() ? kFirstSlots : slots.size() * 2;
    std::vector<Slot> old(count);
    old.swap(slots);
    shift = 64;
    for (std::size_t n = count; n > 1; n >>= 1) --shift;
    for (Slot& slot : old)
        if (slot.handle) {
            Slot& to = slots[SlotOf(slot.handle)];
            to.handle = slot.handle;
            to.kind = slot.kind;
            to.object = std::move(slot.object);
        }
}

void HandleTable::KeepForGood(std::shared_ptr<Object>& object)
{
    // An object that lives as long as the process (system brushes, stock objects, shared
    // icons) is held here for good and entered without a share of ownership, so the
    // lookups of it that nearly every drawing call makes copy no counts.
    keptForGood.push_back(object);
    Object* raw = object.get();
    object = std::shared_ptr<Object>(std::shared_ptr<Object>(), raw);
}

void* HandleTable::Add(std::shared_ptr<Object> object)
{
    std::lock_guard lock(mutex);
    if (!HasRoom()) Grow();
    // Steps of 4 keep handle values aligned like the platform's and leave the low bits
    // free, and the high start keeps them out of the range of integer resource ids.
    std::uintptr_t value = nextHandle;
    nextHandle += 4;
    Insert(SlotOf(value), value, std::move(object));
    return reinterpret_cast<void*>(value);
}

Object* HandleTable::Peek(const void* handle, ObjectKind kind) const
{
    if (!handle) return nullptr;
    std::lock_guard lock(mutex);
    if (slots.empty()) return nullptr;
    const Slot& slot = slots[SlotOf(reinterpret_cast<std::uintptr_t>(handle))];
    return slot.handle && slot.kind == kind ? slot.object.get() : nullptr;
}

std::shared_ptr<Object> HandleTable::FindAny(const void* handle) const
{
    if (!handle) return nullptr;
    std::lock_guard lock(mutex);
    if (slots.empty()) return nullptr;
    const Slot& slot = slots[SlotOf(reinterpret_cast<std::uintptr_t>(handle))];
    return slot.handle ? slot.object : nullptr;
}

std::shared_ptr<Object> HandleTable::RemoveUnless(const void* handle, ObjectKind kind, bool (*keep)(const Object&))
{
    if (!handle) return nullptr;
    std::lock_guard lock(mutex);
    if (slots.empty()) return nullptr;
    const std::size_t at = SlotOf(reinterpret_cast<std::uintptr_t>(handle));
    if (!slots[at].handle || slots[at].kind != kind) return nullptr;
    if (keep && keep(*slots[at].object)) return nullptr;
    return TakeLocked(at);
}

std::shared_ptr<Object> HandleTable::TakeLocked(std::size_t hole)
{
    std::shared_ptr<Object> removed = std::move(slots[hole].object);
    // The entries after the hole that probed past it move back, so that no lookup meets
    // a free slot before its entry.
    const std::size_t mask = slots.size() - 1;
    for (std::size_t next = (hole + 1) & mask; slots[next].handle; next = (next + 1) & mask) {
        const std::size_t home = HomeOf(slots[next].handle);
        const bool stays = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (stays) continue;
        slots[hole].handle = slots[next].handle;
        slots[hole].kind = slots[next].kind;
        slots[hole].object = std::move(slots[next].object);
        hole = next;
    }
    slots[hole].handle = 0;
    slots[hole].object.reset();
    --used;
    return removed;
}

HandleTable::Pair HandleTable::FindTwo(const void* first, ObjectKind firstKind, const void* second,
                                       ObjectKind secondKind) const
{
    Pair found;
    std::lock_guard lock(mutex);
    if (const auto* object = LookupLocked(first, firstKind)) found.first = *object;
    if (const auto* object = LookupLocked(second, secondKind)) found.second = *object;
    return found;
}

int HandleTable::Count(ObjectKind kind) const
{
    std::lock_guard lock(mutex);
    int n = 0;
    for (const Slot& slot : slots)
        if (slot.handle && slot.kind == kind) ++n;
    return n;
}

}  // namespace plat
