#include "platform/ole/PaletteCache.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <unordered_map>

namespace plat::ole {

namespace {

// A window that loads one picture after another frees the old picture before it decodes the
// next, so the colours it is about to ask for again have just lost their last holder. The
// few palettes used last are therefore kept alive here: a reload finds its tables made
// instead of allocating and filling them again. Bounded to a few KiB.
constexpr std::size_t kRecentPalettes = 4;

struct Cache {
    std::mutex mutex;
    // By a hash of the entries; apart from `recent`, the cache keeps no palette alive.
    std::unordered_multimap<std::size_t, std::weak_ptr<const Palette>> palettes;
    std::size_t insertsSinceSweep = 0;
    std::array<SharedPalette, kRecentPalettes> recent;
    std::size_t nextRecent = 0;
};

Cache& Palettes()
{
    static Cache* cache = new Cache;  // outlives pictures released by static destructors
    return *cache;
}

std::size_t HashOf(const std::vector<std::uint32_t>& entries)
{
    std::size_t h = entries.size();
    for (std::uint32_t e : entries) h = (h ^ e) * 0x100000001B3ull;
    return h;
}

// With the cache's lock held.
void KeepRecent(Cache& cache, const SharedPalette& palette)
{
    if (std::find(cache.recent.begin(), cache.recent.end(), palette) != cache.recent.end()) return;
    cache.recent[cache.nextRecent] = palette;
    cache.nextRecent = (cache.nextRecent + 1) % kRecentPalettes;
}

// With the cache's lock held.
InternedPalette WithMarked(Cache& cache, SharedPalette palette, int transparentIndex)
{
    KeepRecent(cache, palette);
    const std::uint32_t* marked = transparentIndex >= 0 ? palette->MarkedTable(transparentIndex) : nullptr;
    return InternedPalette{std::move(palette), marked};
}

}  // namespace

InternedPalette InternPalette(const std::vector<std::uint32_t>& entries, int transparentIndex)
{
    Cache& cache = Palettes();
    const std::size_t hash = HashOf(entries);
    std::lock_guard lock(cache.mutex);
    auto [first, last] = cache.palettes.equal_range(hash);
    auto forgotten = cache.palettes.end();
    for (auto it = first; it != last; ++it) {
        SharedPalette live = it->second.lock();
        if (!live) {
            forgotten = it;
            continue;
        }
        if (live->Holds(entries)) return WithMarked(cache, std::move(live), transparentIndex);
    }
    auto made = std::make_shared<const Palette>(entries);
    // The same colours loaded again after their pictures went take the entry they left, so
    // reloading one picture does not pile up dead entries under one hash.
    if (forgotten != cache.palettes.end()) {
        forgotten->second = made;
        return WithMarked(cache, std::move(made), transparentIndex);
    }
    // Forget palettes nobody holds any more, now and then, so the table stays small.
    if (++cache.insertsSinceSweep >= 64) {
        cache.insertsSinceSweep = 0;
        for (auto it = cache.palettes.begin(); it != cache.palettes.end();)
            it = it->second.expired() ? cache.palettes.erase(it) : std::next(it);
    }
    cache.palettes.emplace(hash, made);
    return WithMarked(cache, std::move(made), transparentIndex);
}

long PaletteHolders(const SharedPalette& palette)
{
    Cache& cache = Palettes();
    std::lock_guard lock(cache.mutex);
    const bool kept = std::find(cache.recent.begin(), cache.recent.end(), palette) != cache.recent.end();
    return std::max(1L, palette.use_count() - (kept ? 1 : 0));
}

}  // namespace plat::ole
