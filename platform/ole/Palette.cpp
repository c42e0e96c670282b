#include "platform/ole/Palette.h"

#include <algorithm>

namespace plat::ole {

Palette::Palette(std::span<const std::uint32_t> entries)
    : count(std::min<std::size_t>(entries.size(), 256)), table(std::make_unique_for_overwrite<std::uint32_t[]>(TableSize()))
{
    std::copy_n(entries.begin(), count, table.get());
    if (count == 0) table[0] = 0;
}

bool Palette::Holds(std::span<const std::uint32_t> entries) const
{
    return entries.size() == count && std::equal(entries.begin(), entries.end(), table.get());
}

const std::uint32_t* Palette::MarkedTable(int transparentIndex) const
{
    for (const Marked& m : marked)
        if (m.index == transparentIndex) return m.table.get();
    auto made = std::make_unique_for_overwrite<std::uint32_t[]>(TableSize());
    std::copy_n(table.get(), TableSize(), made.get());
    const auto at = static_cast<std::size_t>(transparentIndex & 0xFF);
    if (at < TableSize()) made[at] = kTransparentMarker;
    marked.push_back(Marked{transparentIndex, std::move(made)});
    markedCount.store(marked.size(), std::memory_order_relaxed);
    return marked.back().table.get();
}

std::size_t Palette::Bytes() const
{
    const std::size_t tableBytes = TableSize() * sizeof(std::uint32_t);
    return sizeof(Palette) + tableBytes + markedCount.load(std::memory_order_relaxed) * (tableBytes + sizeof(Marked));
}

}  // namespace plat::ole
