#include "platform/kernel/GlobalBlock.h"

#include "platform/win32/WinKernel.h"
#include "platform/core/Sanitizers.h"

#include <atomic>
#include <cstring>
#include <new>

namespace plat::kernel {

namespace {

// The bytes start on the boundary that the heap's own blocks start on, as a fixed block's
// address (its handle) did when it was a heap block of its own.
constexpr std::size_t kBytesAlignment = alignof(std::max_align_t);

// A window's load makes and frees one small block a frame (the frame's stream), so the
// memory of the last small block freed is kept for the next one made, as the heap would
// hand it back, without the trip through the heap. Small allocations are rounded up to a
// step, so that the frames of one animation, of nearly the same size, fit the one kept.
// Under the address sanitizer every block is an allocation of exactly its size, so that a
// read past its end is still reported.
constexpr std::size_t kLargestKept = kAddressSanitizer ? 0 : 4096;
constexpr std::size_t kKeptStep = 256;

// The memory kept, its first word its usable size; any thread may take it. Never freed: at
// exit it is still reachable from here.
std::atomic<void*> keptMemory{nullptr};

// What an allocation of `bytes` is rounded up to.
std::size_t RoomFor(std::size_t bytes)
{
    return bytes <= kLargestKept ? (bytes + kKeptStep - 1) / kKeptStep * kKeptStep : bytes;
}

void* AllocateRoom(std::size_t bytes)
{
    if (bytes <= kLargestKept) {
        if (void* kept = keptMemory.exchange(nullptr, std::memory_order_acquire)) {
            std::size_t size = 0;
            std::memcpy(&size, kept, sizeof size);
            if (size >= bytes) return kept;
            ::operator delete(kept);
        }
    }
    return ::operator new(RoomFor(bytes));
}

void FreeRoom(void* memory, std::size_t bytes) noexcept
{
    if (bytes <= kLargestKept) {
        // The size the allocation was rounded to; memory taken from the one kept may be
        // larger still, and is then used as this much.
        const std::size_t size = RoomFor(bytes);
        std::memcpy(memory, &size, sizeof size);
        void* none = nullptr;
        if (keptMemory.compare_exchange_strong(none, memory, std::memory_order_release, std::memory_order_relaxed))
            return;
    }
    ::operator delete(memory);
}

// Allocates what shared ownership asks for (the count and the object) with the block's bytes
// after it, and says where they start.
template <class T>
struct WithBytesAfter {
    using value_type = T;

    WithBytesAfter(std::size_t extra, std::byte** bytesAt) : extra(extra), bytesAt(bytesAt) {}
    template <class U>
    WithBytesAfter(const WithBytesAfter<U>& other) : extra(other.extra), bytesAt(other.bytesAt)
    {
    }

    static std::size_t Head(std::size_t n)
    {
        return (n * sizeof(T) + kBytesAlignment - 1) / kBytesAlignment * kBytesAlignment;
    }

    T* allocate(std::size_t n)
    {
        auto* block = static_cast<std::byte*>(AllocateRoom(Head(n) + extra));
        if (bytesAt) *bytesAt = block + Head(n);
        return reinterpret_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t n) noexcept { FreeRoom(block, Head(n) + extra); }

    template <class U>
    bool operator==(const WithBytesAfter<U>& other) const
    {
        return extra == other.extra;
    }

    std::size_t extra;
    std::byte** bytesAt;
};

}  // namespace

std::shared_ptr<GlobalBlock> GlobalBlock::Make(UINT flags, SIZE_T size)
{
    const bool storage = !((flags & GMEM_MOVEABLE) && size == 0);
    // The room after the object is exactly the block's size; even with none, a fixed block
    // gets an address of its own there (its handle), past the end of its allocation. The
    // constructor is given `bytes` by reference and reads it once the allocation has set it.
    std::byte* bytes = nullptr;
    auto block = std::allocate_shared<GlobalBlock>(
        WithBytesAfter<GlobalBlock>(storage ? size : 0, storage ? &bytes : nullptr), Made{}, flags, size, bytes);
    if (bytes && (flags & GMEM_ZEROINIT)) std::memset(bytes, 0, size);
    return block;
}

GlobalBlock::GlobalBlock(Made, UINT flags, SIZE_T bytesRequested, std::byte*& room)
    : Object(kKind),
      moveable((flags & GMEM_MOVEABLE) != 0),
      discardable((flags & GMEM_DISCARDABLE) != 0),
      size(bytesRequested),
      bytes(room)
{
}

unsigned GlobalBlock::Lock()
{
    std::lock_guard lock(mutex);
    return ++lockCount;
}

// False with remaining 0 means the block was not locked; true with 0 means this call released the
// last lock. GlobalUnlock needs the difference to choose its error code.
bool GlobalBlock::Unlock(unsigned& remaining)
{
    std::lock_guard lock(mutex);
    if (lockCount == 0) {
        remaining = 0;
        return false;
    }
    remaining = --lockCount;
    return true;
}

unsigned GlobalBlock::LockCount() const
{
    std::lock_guard lock(mutex);
    return lockCount;
}

}  // namespace plat::kernel
