#include "platform/ole/Palette.h"

#include "platform/codecs/GifDecoder.h"

#include <algorithm>

namespace plat::ole {

Palette::Palette(std::span<const std::uint8_t> colorTable, std::size_t entries)
    : count(std::min<std::size_t>(entries, 256)), table(std::make_unique_for_overwrite<std::uint32_t[]>(TableSize()))
{
    codecs::FillGifPalette(colorTable, count, table.get());
    if (count == 0) table[0] = 0;
}

Palette::Palette(std::span<const std::uint32_t> entries)
    : count(std::min<std::size_t>(entries.size(), 256)), table(std::make_unique_for_overwrite<std::uint32_t[]>(TableSize()))
{
    std::copy_n(entries.begin(), count, table.get());
    if (count == 0) table[0] = 0;
}

bool Palette::Holds(std::span<const std::uint8_t> colorTable, std::size_t entries) const
{
    if (std::min<std::size_t>(entries, 256) != count) return false;
    const std::size_t given = std::min(colorTable.size() / 3, count);
    for (std::size_t i = 0; i < given; ++i)
        if (table[i] != codecs::GifTableColor(colorTable, i)) return false;
    return std::all_of(table.get() + given, table.get() + count, [](std::uint32_t e) { return e == 0; });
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
