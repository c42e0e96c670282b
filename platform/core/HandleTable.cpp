#include "platform/core/HandleTable.h"

namespace plat {

HandleTable& HandleTable::Get()
{
    // Never destroyed: handles may be closed from static destructors and detached threads.
    static HandleTable* table = new HandleTable;
    return *table;
}

void* HandleTable::Add(std::shared_ptr<Object> object)
{
    std::lock_guard lock(mutex);
    // Steps of 4 keep handle values aligned like the platform's and leave the low bits
    // free, and the high start keeps them out of the range of integer resource ids.
    std::uintptr_t value = nextHandle;
    nextHandle += 4;
    entries.emplace(value, std::move(object));
    return reinterpret_cast<void*>(value);
}

bool HandleTable::AddAt(const void* handle, std::shared_ptr<Object> object)
{
    std::lock_guard lock(mutex);
    return entries.emplace(reinterpret_cast<std::uintptr_t>(handle), std::move(object)).second;
}

std::shared_ptr<Object> HandleTable::Find(const void* handle, ObjectKind kind) const
{
    if (!handle) return nullptr;
    std::lock_guard lock(mutex);
    auto it = entries.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == entries.end() || it->second->Kind() != kind) return nullptr;
    return it->second;
}

std::shared_ptr<Object> HandleTable::Remove(const void* handle, ObjectKind kind)
{
    if (!handle) return nullptr;
    std::shared_ptr<Object> removed;
    {
        std::lock_guard lock(mutex);
        auto it = entries.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == entries.end() || it->second->Kind() != kind) return nullptr;
        removed = std::move(it->second);
        entries.erase(it);
    }
    return removed;
}

int HandleTable::Count(ObjectKind kind) const
{
    std::lock_guard lock(mutex);
    int n = 0;
    for (const auto& [value, object] : entries)
        if (object->Kind() == kind) ++n;
    return n;
}

}  // namespace plat
