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

struct Cache {
    ShortLock mutex;
    // By a hash of the entries; apart from `recent`, the cache keeps no palette alive.
    std::unordered_multimap<std::size_t, std::weak_ptr<const Palette>> palettes;
    std::size_t insertsSinceSweep = 0;
    std::array<SharedPalette, kRecentPalettes> recent;
    std::size_t nextRecent = 0;
    // The colour table asked for last, byte for byte, and the slot of `recent` that holds the
    // palette it gave: the frames of an animation ask for one table again and again, and
    // comparing its bytes is far cheaper than converting, hashing and comparing entries.
    std::array<std::uint8_t, kLargestTable> lastTable{};
    std::size_t lastTableBytes = 0;
    std::size_t lastEntries = 0;
    std::size_t lastRecent = kRecentPalettes;  // none yet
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

// With the cache's lock held. The slot of `recent` that holds the palette.
std::size_t KeepRecent(Cache& cache, const SharedPalette& palette)
{
    const auto kept = std::find(cache.recent.begin(), cache.recent.end(), palette);
    if (kept != cache.recent.end()) return static_cast<std::size_t>(kept - cache.recent.begin());
    const std::size_t slot = cache.nextRecent;
    cache.recent[slot] = palette;
    cache.nextRecent = (slot + 1) % kRecentPalettes;
    return slot;
}

// With the cache's lock held.
InternedPalette WithMarked(Cache& cache, SharedPalette palette, std::span<const std::uint8_t> colorTable,
                           std::size_t entries, int transparentIndex)
{
    cache.lastRecent = KeepRecent(cache, palette);
    cache.lastTableBytes = colorTable.size();
    cache.lastEntries = entries;
    std::copy(colorTable.begin(), colorTable.end(), cache.lastTable.begin());
    const std::uint32_t* marked = transparentIndex >= 0 ? palette->MarkedTable(transparentIndex) : nullptr;
    return InternedPalette{std::move(palette), marked};
}

}  // namespace

InternedPalette InternPalette(std::span<const std::uint8_t> colorTable, std::size_t entries, int transparentIndex)
{
    // Entries past the 256th are never looked up, nor the bytes of a table past its 256th.
    entries = std::min<std::size_t>(entries, 256);
    colorTable = colorTable.first(std::min(colorTable.size() / 3, entries) * 3);
    Cache& cache = Palettes();
    std::lock_guard lock(cache.mutex);
    if (cache.lastRecent < kRecentPalettes && entries == cache.lastEntries && colorTable.size() == cache.lastTableBytes &&
        std::memcmp(colorTable.data(), cache.lastTable.data(), colorTable.size()) == 0) {
        SharedPalette palette = cache.recent[cache.lastRecent];
        const std::uint32_t* marked = transparentIndex >= 0 ? palette->MarkedTable(transparentIndex) : nullptr;
        return InternedPalette{std::move(palette), marked};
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
    const bool kept = std::find(cache.recent.begin(), cache.recent.end(), palette) != cache.recent.end();
    return std::max(1L, palette.use_count() - (kept ? 1 : 0));
}

}  // namespace plat::ole
