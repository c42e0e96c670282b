// The table of live handles.
//
// A handle names an entry of this table. Every call that takes a handle looks it up with
// the kind it expects, so a stale handle or one of another kind fails the call instead of
// touching freed memory. Lookups hand out shared ownership: an object that one thread is
// using stays alive while another thread closes its handle.
//
// Every call that takes a handle begins here, so a lookup is a probe or two of one flat
// array: open addressing, at most half full, with no allocation per entry.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/ShortLock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

class HandleTable {
public:
    static HandleTable& Get();

    // Registers the object under a fresh handle value, never reused within the process.
    void* Add(std::shared_ptr<Object> object);

    // Registers the object under a handle value the caller chooses (a fixed global block's
    // handle is its address). Fails when the value is taken.
    bool AddAt(const void* handle, std::shared_ptr<Object> object);

    // The object behind the handle when it is of this kind, else null.
    std::shared_ptr<Object> Find(const void* handle, ObjectKind kind) const;

    template <class T>
    std::shared_ptr<T> Find(const void* handle) const
    {
        return std::static_pointer_cast<T>(Find(handle, T::kKind));
    }

    // The object behind the handle whatever its kind, for a call that takes several kinds.
    std::shared_ptr<Object> FindAny(const void* handle) const;

    // Removes the entry when it is of this kind and hands back its object, else null.
    std::shared_ptr<Object> Remove(const void* handle, ObjectKind kind);

    template <class T>
    std::shared_ptr<T> Remove(const void* handle)
    {
        return std::static_pointer_cast<T>(Remove(handle, T::kKind));
    }

    // Number of handles of this kind in the table.
    int Count(ObjectKind kind) const;

private:
    HandleTable() = default;

    struct Slot {
        std::uintptr_t handle = 0;  // 0: free
        std::shared_ptr<Object> object;
    };

    // With the lock held. The slot holding the handle, or the free one where it would go.
    std::size_t SlotOf(std::uintptr_t handle) const;
    std::size_t HomeOf(std::uintptr_t handle) const;
    // Makes room for one more entry; throws std::bad_alloc.
    void Reserve();
    void Insert(std::uintptr_t handle, std::shared_ptr<Object> object);

    mutable ShortLock mutex;
    std::vector<Slot> slots;  // a power of two in size
    std::size_t used = 0;
    unsigned shift = 64;      // 64 - log2(slots.size())
    std::uintptr_t nextHandle = 0x10000;
};

}  // namespace plat
