#include "platform/ole/PaletteCache.h"

#include "platform/codecs/GifDecoder.h"
#include "platform/core/ShortLock.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace plat::ole {

namespace {

// A window that loads one picture after another frees the old picture before it decodes the
// next, so the colours it is about to ask for again have just lost their last holder. The
// few palettes used last are therefore kept alive here: a reload finds its tables made
// instead of allocating and filling them again. Bounded to a few KiB.
constexpr std::size_t kRecentPalettes = 4;

// The largest GIF colour table: 256 RGB triplets.
constexpr std::size_t kLargestTable = 3 * 256;

// One of the palettes used last, with the colour table that asked for it, byte for byte: a
// picture reloaded asks for the same tables again, and comparing their bytes is far cheaper than
// converting, hashing and comparing entries. A frame of many local tables (a still of more than
// 256 colours is several sub-images, each with its own) asks for each of them in turn.
struct RecentPalette {
    SharedPalette palette;
    std::array<std::uint8_t, kLargestTable> table{};
    std::size_t tableBytes = 0;
    std::size_t entries = 0;

    bool AskedFor(std::span<const std::uint8_t> colorTable, std::size_t wanted) const
    {
        return palette && wanted == entries && colorTable.size() == tableBytes &&
               std::memcmp(colorTable.data(), table.data(), tableBytes) == 0;
    }
};

struct Cache {
    ShortLock mutex;
    // By a hash of the entries; apart from `recent`, the cache keeps no palette alive.
    std::unordered_multimap<std::size_t, std::weak_ptr<const Palette>> palettes;
    std::size_t insertsSinceSweep = 0;
    std::array<RecentPalette, kRecentPalettes> recent;
    std::size_t nextRecent = 0;
    // The slot of `recent` asked for last: the frames of an animation ask for one table
    // again and again.
    std::size_t lastRecent = 0;
};

Cache& Palettes()
{
    static Cache* cache = new Cache;  // outlives pictures released by static destructors
    return *cache;
}

// Over the entries the table gives, so that two tables of the same palette meet.
std::size_t HashOf(std::span<const std::uint8_t> colorTable, std::size_t entries)
{
    std::size_t h = entries;
    const std::size_t given = std::min(colorTable.size() / 3, entries);
    for (std::size_t i = 0; i < given; ++i) h = (h ^ codecs::GifTableColor(colorTable, i)) * 0x100000001B3ull;
    for (std::size_t i = given; i < entries; ++i) h *= 0x100000001B3ull;
    return h;
}

// With the cache's lock held.
InternedPalette Marked(SharedPalette palette, int transparentIndex)
{
    const std::uint32_t* marked = transparentIndex >= 0 ? palette->MarkedTable(transparentIndex) : nullptr;
    return InternedPalette{std::move(palette), marked};
}

// With the cache's lock held. The palette becomes one of the recent ones, under the table that
// asked for it.
InternedPalette WithMarked(Cache& cache, SharedPalette palette, std::span<const std::uint8_t> colorTable,
                           std::size_t entries, int transparentIndex)
{
    const auto held = std::find_if(cache.recent.begin(), cache.recent.end(),
                                   [&](const RecentPalette& recent) { return recent.palette == palette; });
    std::size_t slot = static_cast<std::size_t>(held - cache.recent.begin());
    if (held == cache.recent.end()) {
        slot = cache.nextRecent;
        cache.nextRecent = (slot + 1) % kRecentPalettes;
    }
    RecentPalette& kept = cache.recent[slot];
    kept.palette = palette;
    kept.tableBytes = colorTable.size();
    kept.entries = entries;
    std::copy(colorTable.begin(), colorTable.end(), kept.table.begin());
    cache.lastRecent = slot;
    return Marked(std::move(palette), transparentIndex);
}

}  // namespace

InternedPalette InternPalette(std::span<const std::uint8_t> colorTable, std::size_t entries, int transparentIndex)
{
    // Entries past the 256th are never looked up, nor the bytes of a table past its 256th.
    entries = std::min<std::size_t>(entries, 256);
    colorTable = colorTable.first(std::min(colorTable.size() / 3, entries) * 3);
    Cache& cache = Palettes();
    std::lock_guard lock(cache.mutex);
    if (cache.recent[cache.lastRecent].AskedFor(colorTable, entries))
        return Marked(cache.recent[cache.lastRecent].palette, transparentIndex);
    for (std::size_t i = 0; i < kRecentPalettes; ++i)
        if (cache.recent[i].AskedFor(colorTable, entries)) {
            cache.lastRecent = i;
            return Marked(cache.recent[i].palette, transparentIndex);
        }

    const std::size_t hash = HashOf(colorTable, entries);
    auto [first, last] = cache.palettes.equal_range(hash);
    auto forgotten = cache.palettes.end();
    for (auto it = first; it != last; ++it) {
        SharedPalette live = it->second.lock();
        if (!live) {
            forgotten = it;
            continue;
        }
        if (live->Holds(colorTable, entries))
            return WithMarked(cache, std::move(live), colorTable, entries, transparentIndex);
    }
    auto made = std::make_shared<const Palette>(colorTable, entries);
    // The same colours loaded again after their pictures went take the entry they left, so
    // reloading one picture does not pile up dead entries under one hash.
    if (forgotten != cache.palettes.end()) {
        forgotten->second = made;
        return WithMarked(cache, std::move(made), colorTable, entries, transparentIndex);
    }
    // Forget palettes nobody holds any more, now and then, so the table stays small.
    if (++cache.insertsSinceSweep >= 64) {
        cache.insertsSinceSweep = 0;
        for (auto it = cache.palettes.begin(); it != cache.palettes.end();)
            it = it->second.expired() ? cache.palettes.erase(it) : std::next(it);
    }
    cache.palettes.emplace(hash, made);
    return WithMarked(cache, std::move(made), colorTable, entries, transparentIndex);
}

long PaletteHolders(const SharedPalette& palette)
{
    Cache& cache = Palettes();
    std::lock_guard lock(cache.mutex);
    const bool kept = std::any_of(cache.recent.begin(), cache.recent.end(),
                                  [&](const RecentPalette& recent) { return recent.palette == palette; });
    return std::max(1L, palette.use_count() - (kept ? 1 : 0));
}

}  // namespace plat::ole
