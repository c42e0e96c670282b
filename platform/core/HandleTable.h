// The table of live handles.
//
// A handle names an entry of this table. Every call that takes a handle looks it up with
// the kind it expects, so a stale handle or one of another kind fails the call instead of
// touching freed memory. Lookups hand out shared ownership: an object that one thread is
// using stays alive while another thread closes its handle.
//
// Every call that takes a handle begins here, so a lookup is a probe or two of one flat
// array: open addressing, at most a quarter full, with no allocation per entry.
#pragma once

#include "platform/core/CallSite.h"
#include "platform/core/Object.h"
#include "platform/core/ShortLock.h"
#include "platform/core/Trace.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

namespace detail {
union TableInstance;
}

class HandleTable {
public:
    // Inline: nearly every call of the stand-in begins here.
    static HandleTable& Get();

    // Registers the object under a fresh handle value, never reused within the process.
    void* Add(std::shared_ptr<Object> object);

    // Registers the object under a handle value the caller chooses (a fixed global block's
    // handle is its address). Fails when the value is taken. Inline: an animation's load
    // makes a global block a frame.
    bool AddAt(const void* handle, std::shared_ptr<Object> object)
    {
        const auto value = reinterpret_cast<std::uintptr_t>(handle);
        if (!value) return false;
        std::lock_guard lock(mutex);
        if (!HasRoom()) Grow();
        const std::size_t at = SlotOf(value);
        if (slots[at].handle == value) return false;
        Insert(at, value, std::move(object));
        return true;
    }

    // The object behind the handle when it is of this kind, else null. Inline, with Remove:
    // every call that takes a handle makes one or the other.
    std::shared_ptr<Object> Find(const void* handle, ObjectKind kind) const
    {
        if (!handle) return nullptr;
        std::lock_guard lock(mutex);
        const auto* object = LookupLocked(handle, kind);
        return object ? *object : nullptr;
    }

    // The same for a call that fails when the lookup does: a stale handle or one of another
    // kind is said on the trace (ANIMORA_TRACE), naming the call.
    template <class T>
    std::shared_ptr<T> Find(const void* handle, plat::CallSite call = plat::CallSite::Current()) const
    {
        auto found = Find(handle, T::kKind);
        if (!found && handle) [[unlikely]]
            TraceRefused(handle, T::kKind, trace::CallName(call.function_name()));
        // Moved, not copied: a copy and the release of the original are two more atomic
        // operations on the count, in the lookup nearly every call begins with.
        return std::static_pointer_cast<T>(std::move(found));
    }

    // The same for a call that tries one kind and then another: its misses say nothing.
    template <class T>
    std::shared_ptr<T> Probe(const void* handle) const
    {
        return std::static_pointer_cast<T>(Find(handle, T::kKind));
    }

    // Says on the trace that the call was refused the handle, and why: stale, or of another
    // kind. Nothing when the kind's channel is off.
    void TraceRefused(const void* handle, ObjectKind expected, std::string_view call) const;

    // The object behind the handle when it is of this kind, else null, without a share of
    // its ownership: only for a caller that holds a lock under which every removal of that
    // kind is made, so that the entry, and with it the object, stays while the lock is held.
    // Without such a lock only whether the result is null may be used: it says what the
    // table held at that moment, and the object may be gone as soon as the call returns.
    Object* Peek(const void* handle, ObjectKind kind) const;

    // Runs `use` on the object behind the handle when it is of T's kind, under the table's
    // lock and without a share of its ownership, and says whether there was one. Only for a
    // change as short as a lookup, which takes no lock but the object's own, and which no
    // holder of that lock waits on the table for.
    template <class T, class Use>
    bool WithLocked(const void* handle, Use&& use)
    {
        if (!handle) return false;
        std::lock_guard lock(mutex);
        const auto* object = LookupLocked(handle, T::kKind);
        if (!object) return false;
        use(static_cast<T&>(**object));
        return true;
    }

    // The object behind the handle whatever its kind, for a call that takes several kinds.
    std::shared_ptr<Object> FindAny(const void* handle) const;

    // Removes the entry when it is of this kind and hands back its object, else null.
    std::shared_ptr<Object> Remove(const void* handle, ObjectKind kind)
    {
        if (!handle) return nullptr;
        std::lock_guard lock(mutex);
        if (slots.empty()) return nullptr;
        const std::size_t at = SlotOf(reinterpret_cast<std::uintptr_t>(handle));
        if (!slots[at].handle || slots[at].kind != kind) return nullptr;
        return TakeLocked(at);
    }

    template <class T>
    std::shared_ptr<T> Remove(const void* handle)
    {
        return std::static_pointer_cast<T>(Remove(handle, T::kKind));
    }

    // Removes the entry when it is of this kind and `keep` says no of its object, in one
    // step, so that no other thread's call can come between the check and the removal.
    // `keep` runs under the table's lock: it may only read what never changes.
    std::shared_ptr<Object> RemoveUnless(const void* handle, ObjectKind kind, bool (*keep)(const Object&));

    // Removes the entry when `decide` says yes of its object, in one step, for a call that
    // must look at the object before it removes it. `decide` runs under the table's lock: it
    // may read what never changes and claim the object through its atomics, nothing more.
    template <class Decide>
    std::shared_ptr<Object> RemoveWhen(const void* handle, Decide&& decide)
    {
        if (!handle) return nullptr;
        std::lock_guard lock(mutex);
        if (slots.empty()) return nullptr;
        const std::size_t at = SlotOf(reinterpret_cast<std::uintptr_t>(handle));
        if (!slots[at].handle || !decide(*slots[at].object)) return nullptr;
        return TakeLocked(at);
    }

    // Two lookups under one lock, for a call that takes two handles: each object when it is
    // of its kind (ObjectKind::Count: of any kind), else null.
    struct Pair {
        std::shared_ptr<Object> first;
        std::shared_ptr<Object> second;
    };
    Pair FindTwo(const void* first, ObjectKind firstKind, const void* second, ObjectKind secondKind) const;

    // Number of handles of this kind in the table.
    int Count(ObjectKind kind) const;

private:
    friend union detail::TableInstance;
    constexpr HandleTable() = default;

    struct Slot {
        std::uintptr_t handle = 0;  // 0: free
        // The object's kind kept beside the handle, so that a lookup of the wrong kind fails
        // without touching the object.
        ObjectKind kind = ObjectKind::Count;
        std::shared_ptr<Object> object;
    };

    // With the lock held. The slot holding the handle, or the free one where it would go.
    std::size_t SlotOf(std::uintptr_t handle) const
    {
        const std::size_t mask = slots.size() - 1;
        std::size_t i = HomeOf(handle);
        while (slots[i].handle != 0 && slots[i].handle != handle) i = (i + 1) & mask;
        return i;
    }
    std::size_t HomeOf(std::uintptr_t handle) const
    {
        // Handles are counted up in steps of four or are heap addresses; a multiplicative
        // hash spreads both over the whole table.
        return static_cast<std::size_t>((static_cast<std::uint64_t>(handle) * 0x9E3779B97F4A7C15ull) >> shift);
    }
    // With the lock held: whether one more entry keeps the table at most a quarter full. Runs
    // of taken slots stay short so, and with them every lookup's probes and every removal's
    // walk over the entries after its hole.
    bool HasRoom() const { return !slots.empty() && (used + 1) * 4 <= slots.size(); }
    // Doubles the table; throws std::bad_alloc, as Insert may.
    void Grow();
    // Into the free slot `at` that SlotOf gave for the handle.
    void Insert(std::size_t at, std::uintptr_t handle, std::shared_ptr<Object>&& object)
    {
        if (object->Permanent()) [[unlikely]]
            KeepForGood(object);
        Slot& slot = slots[at];
        slot.handle = handle;
        slot.kind = object->Kind();
        slot.object = std::move(object);
        ++used;
    }
    // Holds a permanent object for good and leaves `object` a pointer without ownership.
    void KeepForGood(std::shared_ptr<Object>& object);
    // With the lock held: empties the used slot and hands back its object.
    std::shared_ptr<Object> TakeLocked(std::size_t hole);
    // With the lock held: the object when the handle names one of this kind (Count: any).
    const std::shared_ptr<Object>* LookupLocked(const void* handle, ObjectKind kind) const
    {
        if (!handle || slots.empty()) return nullptr;
        const Slot& slot = slots[SlotOf(reinterpret_cast<std::uintptr_t>(handle))];
        if (!slot.handle || (kind != ObjectKind::Count && slot.kind != kind)) return nullptr;
        return &slot.object;
    }

    mutable ShortLock mutex;
    std::vector<Slot> slots;  // a power of two in size
    std::size_t used = 0;
    std::vector<std::shared_ptr<Object>> keptForGood;  // the permanent objects entered
    unsigned shift = 64;      // 64 - log2(slots.size())
    std::uintptr_t nextHandle = 0x10000;
};

namespace detail {
// The one table, made before any code runs (constant-initialised, so that a call finds it
// without first asking whether it is made) and never destroyed: handles may be closed from
// static destructors and detached threads.
union TableInstance {
    constexpr TableInstance() : table() {}
    ~TableInstance() {}
    HandleTable table;
};
inline constinit TableInstance tableInstance;
}  // namespace detail

inline HandleTable& HandleTable::Get() { return detail::tableInstance.table; }

}  // namespace plat
