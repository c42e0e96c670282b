#include "platform/gdi/PixelStorage.h"

#include "platform/core/KeptBlocks.h"
#include "platform/gdi/RecycledBlocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace plat::gdi {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kSmallPage = 4096;

std::atomic<std::size_t> mappedNow{0};
std::atomic<std::size_t> mappedPeak{0};

// Freed mappings, oldest first; bounded so that what it keeps stays a few screens' worth.
constexpr std::size_t kCachedBlocks = 4;
constexpr std::size_t kCachedBytesLimit = std::size_t{64} << 20;

struct Mapping {
    void* block;
    std::size_t length;
};

struct MappingCache {
    std::mutex mutex;
    std::vector<Mapping> kept;
    std::size_t bytes = 0;
};

MappingCache& Cache()
{
    static auto* cache = new MappingCache;  // outlives buffers freed by static destructors
    return *cache;
}

void* TakeCached(std::size_t length)
{
    MappingCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    auto it = std::find_if(cache.kept.begin(), cache.kept.end(), [&](const Mapping& m) { return m.length == length; });
    if (it == cache.kept.end()) return nullptr;
    void* block = it->block;
    cache.bytes -= length;
    cache.kept.erase(it);
    return block;
}

void KeepOrUnmap(void* block, std::size_t length)
{
    std::vector<Mapping> dropped;
    {
        MappingCache& cache = Cache();
        std::lock_guard lock(cache.mutex);
        if (length <= kCachedBytesLimit) {
            cache.kept.push_back(Mapping{block, length});
            cache.bytes += length;
            block = nullptr;
            while (cache.kept.size() > kCachedBlocks || cache.bytes > kCachedBytesLimit) {
                dropped.push_back(cache.kept.front());
                cache.bytes -= cache.kept.front().length;
                cache.kept.erase(cache.kept.begin());
            }
        }
    }
    if (block) munmap(block, length);
    for (const Mapping& m : dropped) munmap(m.block, m.length);
}

// Heap blocks of up to 64 KB, kept by size class for the next buffer of their class: a fresh
// control's pixels and its picture's surface are both of the picture's size, made on one load
// and freed after it, and the heap serves blocks of that size through its slower bins both
// ways. Classes run eight to an octave, so a block holds at most an eighth more than asked; a
// class keeps a few blocks, and all that is kept stays under half a megabyte. Under
// AddressSanitizer every block goes back to the heap.
constexpr std::size_t kLargestKeptPixels = 16384;
constexpr std::size_t kBlocksKeptPerClass = 4;
constexpr std::size_t kKeptBytesLimit = std::size_t{512} << 10;
constexpr int kFirstOctave = 4;  // the blocks just above the inline pixels: 16 = 2^4
constexpr int kStepsPerOctave = 8;
constexpr std::size_t kBlockClasses = (14 - kFirstOctave) * kStepsPerOctave;

// For 16 < pixels <= kLargestKeptPixels.
constexpr std::size_t BlockClassOf(std::size_t pixels)
{
    const int octave = std::bit_width(pixels - 1) - 1;  // 2^octave < pixels <= 2^(octave + 1)
    const std::size_t step = (std::size_t{1} << octave) / kStepsPerOctave;
    const std::size_t steps = (pixels - (std::size_t{1} << octave) + step - 1) / step;  // 1 to kStepsPerOctave
    return static_cast<std::size_t>(octave - kFirstOctave) * kStepsPerOctave + steps - 1;
}

constexpr std::size_t BlockClassPixels(std::size_t blockClass)
{
    const int octave = static_cast<int>(blockClass / kStepsPerOctave) + kFirstOctave;
    return (std::size_t{1} << octave) + (blockClass % kStepsPerOctave + 1) * ((std::size_t{1} << octave) / kStepsPerOctave);
}

// Every size gets a class that holds it, with at most an eighth to spare, and the classes grow
// with the size, so no block is handed out for less than it was asked.
constexpr bool ClassesHoldTheirSizes()
{
    for (std::size_t pixels = 17; pixels <= kLargestKeptPixels; ++pixels) {
        const std::size_t blockClass = BlockClassOf(pixels);
        const std::size_t held = BlockClassPixels(blockClass);
        if (blockClass >= kBlockClasses || held < pixels || held - pixels > pixels / 8) return false;
        if (blockClass > 0 && BlockClassPixels(blockClass - 1) >= pixels) return false;
    }
    return BlockClassOf(kLargestKeptPixels) == kBlockClasses - 1;
}
static_assert(ClassesHoldTheirSizes());

KeptBlocks<kBlockClasses>& Kept()
{
    // Outlives buffers freed by static destructors.
    static auto* kept = new KeptBlocks<kBlockClasses>(kBlocksKeptPerClass, kKeptBytesLimit);
    return *kept;
}

bool KeepsHeapBlocksOf(std::size_t pixels) { return kRecyclesBlocks && pixels <= kLargestKeptPixels; }

std::uint32_t* TakeHeapBlock(std::size_t pixels)
{
    if (!KeepsHeapBlocksOf(pixels)) return new std::uint32_t[pixels];
    const std::size_t blockClass = BlockClassOf(pixels);
    const std::size_t held = BlockClassPixels(blockClass);
    if (void* block = Kept().Take(blockClass, held * sizeof(std::uint32_t))) return static_cast<std::uint32_t*>(block);
    return new std::uint32_t[held];
}

void GiveHeapBlock(std::uint32_t* block, std::size_t pixels) noexcept
{
    if (KeepsHeapBlocksOf(pixels)) {
        const std::size_t blockClass = BlockClassOf(pixels);
        if (Kept().Keep(blockClass, block, BlockClassPixels(blockClass) * sizeof(std::uint32_t))) return;
    }
    delete[] block;
}

// "always" or "madvise" is marked [chosen] in the kernel's setting; "never", or no such
// setting at all, means no huge pages, and the heap serves as well as a mapping would.
bool KernelOffersHugePages()
{
    static const bool offered = [] {
        std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
        std::string line;
        if (!std::getline(setting, line)) return false;
        return line.find("[always]") != std::string::npos || line.find("[madvise]") != std::string::npos;
    }();
    return offered;
}

std::size_t RoundUp(std::size_t n, std::size_t unit) { return (n + unit - 1) / unit * unit; }

// Whole huge pages only where that wastes under 1/128 of the block; otherwise the tail
// past the last whole huge page takes small pages. A screen-sized surface (8,294,400 bytes
// at 1920 x 1080) would hold 94 KB it never uses on whole pages, more than a load may spend
// beyond its pixels; its tail's small-page faults are paid once, as the mapping is kept for
// the next buffer of its size.
std::size_t MappingLength(std::size_t bytes)
{
    const std::size_t whole = RoundUp(bytes, kHugePage);
    return whole - bytes < bytes / 128 ? whole : RoundUp(bytes, kSmallPage);
}

void* MapAligned(std::size_t length)
{
    // Mapped with a huge page to spare, then trimmed to an aligned start.
    const std::size_t reserved = length + kHugePage;
    void* raw = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = RoundUp(start, kHugePage);
    if (aligned > start) munmap(raw, aligned - start);
    const std::uintptr_t end = aligned + length;
    if (start + reserved > end) munmap(reinterpret_cast<void*>(end), start + reserved - end);
    void* block = reinterpret_cast<void*>(aligned);
    // Advice only: where it is not taken, the block works on small pages all the same.
    madvise(block, length, MADV_HUGEPAGE);
    return block;
}

void CountMapped(std::size_t length)
{
    const std::size_t now = mappedNow.fetch_add(length, std::memory_order_relaxed) + length;
    std::size_t peak = mappedPeak.load(std::memory_order_relaxed);
    while (now > peak && !mappedPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

}  // namespace

bool PixelStorage::MapsBlocksOf(std::size_t pixels)
{
    return pixels >= kHugePage / sizeof(std::uint32_t) && KernelOffersHugePages();
}

PixelStorage::PixelStorage(std::size_t pixels, std::uint32_t fill) : count(pixels)
{
    // A fresh mapping is zero already, and stays untouched until someone draws.
    if (!Allocate(pixels) || fill != 0) std::fill(data, data + pixels, fill);
    zeroed = fill == 0;
}

bool PixelStorage::Allocate(std::size_t pixels)
{
    if (pixels == 0) return true;
    if (pixels > SIZE_MAX / sizeof(std::uint32_t)) throw std::bad_alloc();
    if (MapsBlocksOf(pixels)) {
        const std::size_t length = MappingLength(pixels * sizeof(std::uint32_t));
        bool fresh = false;
        void* block = TakeCached(length);
        if (!block) {
            block = MapAligned(length);
            fresh = true;
        }
        if (block) {
            data = static_cast<std::uint32_t*>(block);
            mappedLength = length;
            CountMapped(length);
            return fresh;
        }
    }
    data = pixels <= kInlinePixels ? inlinePixels : TakeHeapBlock(pixels);
    return false;
}

PixelStorage::PixelStorage(PixelStorage&& other) noexcept { TakeFrom(other); }

PixelStorage& PixelStorage::operator=(PixelStorage&& other) noexcept
{
    if (this != &other) {
        Release();
        TakeFrom(other);
    }
    return *this;
}

void PixelStorage::TakeFrom(PixelStorage& other) noexcept
{
    if (other.Inline()) {
        // Pixels inside the other object move by copy.
        std::copy(other.inlinePixels, other.inlinePixels + other.count, inlinePixels);
        data = inlinePixels;
        other.data = nullptr;
    } else {
        data = std::exchange(other.data, nullptr);
    }
    count = std::exchange(other.count, 0);
    mappedLength = std::exchange(other.mappedLength, 0);
    zeroed = std::exchange(other.zeroed, false);
}

void PixelStorage::Release() noexcept
{
    if (mappedLength) {
        mappedNow.fetch_sub(mappedLength, std::memory_order_relaxed);
        KeepOrUnmap(data, mappedLength);
    } else if (data && !Inline()) {
        GiveHeapBlock(data, count);
    }
    data = nullptr;
    count = 0;
    mappedLength = 0;
    zeroed = false;
}

std::size_t PixelStorage::MappedBytes() { return mappedNow.load(std::memory_order_relaxed); }

std::size_t PixelStorage::PeakMappedBytes() { return mappedPeak.load(std::memory_order_relaxed); }

void PixelStorage::ResetPeakMappedBytes()
{
    mappedPeak.store(mappedNow.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

std::size_t PixelStorage::CachedBytes()
{
    MappingCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    return cache.bytes;
}

void PixelStorage::DropCache()
{
    std::vector<Mapping> dropped;
    {
        MappingCache& cache = Cache();
        std::lock_guard lock(cache.mutex);
        dropped.swap(cache.kept);
        cache.bytes = 0;
    }
    for (const Mapping& m : dropped) munmap(m.block, m.length);
}

}  // namespace plat::gdi
