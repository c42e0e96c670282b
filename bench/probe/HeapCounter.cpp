#include "bench/probe/HeapCounter.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

// glibc's own entry points, which its malloc and friends are aliases of.
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* block);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace bench::probe {
namespace {

// Constant-initialised, so counting works for the allocations made before main.
std::atomic<std::int64_t> now{0};
std::atomic<std::int64_t> peak{0};

// A block as the allocator counts it in mallinfo2: its usable bytes and the size word before
// them, so that the peak and the allocator's own figures are in the same bytes.
std::int64_t SizeOf(void* block)
{
    return block ? static_cast<std::int64_t>(malloc_usable_size(block) + sizeof(std::size_t)) : 0;
}

void Add(std::int64_t bytes)
{
    const std::int64_t after = now.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    std::int64_t seen = peak.load(std::memory_order_relaxed);
    while (after > seen && !peak.compare_exchange_weak(seen, after, std::memory_order_relaxed)) {
    }
}

void Gained(void* block)
{
    if (block) Add(SizeOf(block));
}

void Lost(void* block)
{
    if (block) now.fetch_sub(SizeOf(block), std::memory_order_relaxed);
}

void* Aligned(std::size_t alignment, std::size_t size)
{
    void* block = __libc_memalign(alignment, size);
    Gained(block);
    return block;
}

}  // namespace

std::int64_t HeapBytesNow() { return now.load(std::memory_order_relaxed); }
std::int64_t HeapBytesPeak() { return peak.load(std::memory_order_relaxed); }
void ResetHeapPeak() { peak.store(now.load(std::memory_order_relaxed), std::memory_order_relaxed); }

}  // namespace bench::probe

using bench::probe::Add;
using bench::probe::Aligned;
using bench::probe::Gained;
using bench::probe::Lost;
using bench::probe::SizeOf;

extern "C" {

void* malloc(std::size_t size) noexcept
{
    void* block = __libc_malloc(size);
    Gained(block);
    return block;
}

void free(void* block) noexcept
{
    Lost(block);
    __libc_free(block);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    void* block = __libc_calloc(count, size);
    Gained(block);
    return block;
}

void* realloc(void* block, std::size_t size) noexcept
{
    // Measured before: once realloc has moved it, the old block may belong to another thread.
    const std::int64_t before = SizeOf(block);
    void* moved = __libc_realloc(block, size);
    if (!moved) {
        // Freed (a size of 0), or not moved for want of memory, when the old block stands.
        if (block && size == 0) Add(-before);
        return moved;
    }
    if (moved == block) {
        Add(SizeOf(moved) - before);
    } else {
        // Both blocks were there while the bytes moved over.
        Add(SizeOf(moved));
        Add(-before);
    }
    return moved;
}

void* memalign(std::size_t alignment, std::size_t size) noexcept { return Aligned(alignment, size); }

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return Aligned(alignment, size); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* block = Aligned(alignment, size);
    if (!block) return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(std::size_t size) noexcept { return Aligned(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size); }

void* pvalloc(std::size_t size) noexcept
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return Aligned(page, (size + page - 1) / page * page);
}

}
