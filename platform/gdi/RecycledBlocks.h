// Memory for the GDI objects that programs make and delete by the thousand: device contexts
// and bitmaps, each one block with its shared counts. A block that is given back goes on a
// short list of blocks of its size and is handed out again, so a surface made and deleted on
// every load (a DC taken and released, a memory DC, its bitmap) costs no trip to the heap.
//
// Only memory is kept: the objects are destroyed as before, so the live counts and the
// destructors' work are unchanged. Under AddressSanitizer every block goes back to the heap,
// so that a use after delete is still caught.
#pragma once

#include "platform/core/KeptBlocks.h"
#include "platform/core/Sanitizers.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace plat::gdi {

inline constexpr bool kRecyclesBlocks = !plat::kAddressSanitizer;

// The blocks of one size given back and not yet handed out again, at most kKept of them.
class BlockList {
public:
    explicit constexpr BlockList(std::size_t size) : size(size) {}

    // Throws std::bad_alloc, as operator new does.
    void* Take()
    {
        if (void* block = kept.Take(0, size)) return block;
        return ::operator new(size);
    }

    void Give(void* block) noexcept
    {
        if (!kept.Keep(0, block, size)) ::operator delete(block);
    }

private:
    // Enough for the DCs and bitmaps of a few windows' surfaces at once; the rest go back.
    static constexpr std::size_t kKept = 32;

    const std::size_t size;
    KeptBlocks<1> kept{kKept, kKept * size};
};

// Constant-initialised and trivially destroyed, so static destructors and detached threads may
// still give blocks back, and a DC's making pays no guard for its list.
template <std::size_t Size>
inline constinit BlockList blocksOf{Size};

template <std::size_t Size>
BlockList& BlocksOf()
{
    static_assert(std::is_trivially_destructible_v<BlockList>);
    return blocksOf<Size>;
}

template <class T>
struct RecyclingAllocator {
    using value_type = T;

    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(BlocksOf<sizeof(T)>().Take());
    }

    void deallocate(T* block, std::size_t n) noexcept
    {
        if (n != 1) {
            ::operator delete(block);
            return;
        }
        BlocksOf<sizeof(T)>().Give(block);
    }

    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept
    {
        return true;
    }
};

// make_shared, with the block from (and, once the last owner has gone, back to) the list of
// its size.
template <class T, class... Args>
std::shared_ptr<T> MakeRecycled(Args&&... args)
{
    if constexpr (kRecyclesBlocks)
        return std::allocate_shared<T>(RecyclingAllocator<T>(), std::forward<Args>(args)...);
    else
        return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace plat::gdi
