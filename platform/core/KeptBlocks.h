// Memory given back and kept for the next request of its class, on short lists: a window's
// load makes and frees the same few small blocks (pictures, DCs, bitmaps, pixel blocks) over
// and over, and a block kept here costs no trip through the heap's bins either way.
//
// Only memory is kept, never objects. The caller chooses the classes, says what each block of a
// class holds, and gives back to the heap what is not kept; it also decides that nothing is
// kept under the address sanitizer (Sanitizers.h), so that a use after release is still caught.
// A kept block must have room for one pointer, the list's link.
#pragma once

#include "platform/core/ShortLock.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <new>

namespace plat {

template <std::size_t Classes>
class KeptBlocks {
public:
    // At most `perClass` blocks of each class, and `byteLimit` bytes in all.
    constexpr KeptBlocks(std::size_t perClass, std::size_t byteLimit) : perClass(perClass), byteLimit(byteLimit) {}
    KeptBlocks(const KeptBlocks&) = delete;
    KeptBlocks& operator=(const KeptBlocks&) = delete;

    // A block of the class kept before, or null.
    void* Take(std::size_t blockClass, std::size_t bytes) noexcept
    {
        std::lock_guard lock(mutex);
        Free* block = heads[blockClass];
        if (!block) return nullptr;
        heads[blockClass] = block->next;
        --counts[blockClass];
        keptBytes -= bytes;
        return block;
    }

    // Keeps the block, `bytes` long, unless its class or the whole is full: false then, and
    // the block is still the caller's to free.
    bool Keep(std::size_t blockClass, void* block, std::size_t bytes) noexcept
    {
        std::lock_guard lock(mutex);
        if (counts[blockClass] >= perClass || keptBytes + bytes > byteLimit) return false;
        heads[blockClass] = ::new (block) Free{heads[blockClass]};
        ++counts[blockClass];
        keptBytes += bytes;
        return true;
    }

private:
    struct Free {
        Free* next;
    };

    const std::size_t perClass;
    const std::size_t byteLimit;
    ShortLock mutex;
    std::array<Free*, Classes> heads{};
    std::array<std::size_t, Classes> counts{};
    std::size_t keptBytes = 0;
};

}  // namespace plat
