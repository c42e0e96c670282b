/*
 * Builds the 256-entry colour table and, on request, copies of it with one entry swapped for the
 * marker.
 */
#include "platform/ole/Palette.h"

#include <algorithm>

namespace plat::ole {

Palette::Palette(std::span<const std::uint32_t> entries) : count(std::min<std::size_t>(entries.size(), 256))
{
    std::copy_n(entries.begin(), count, table.begin());
    std::fill(table.begin() + static_cast<std::ptrdiff_t>(count), table.end(), 0u);
}

bool Palette::Holds(std::span<const std::uint32_t> entries) const
{
    return entries.size() == count && std::equal(entries.begin(), entries.end(), table.begin());
}

const std::uint32_t* Palette::MarkedTable(int transparentIndex) const
{
    for (const Marked& m : marked)
        if (m.index == transparentIndex) return m.table->data();
    // Each copy sits in its own allocation, so pointers handed out earlier stay valid when the
    // vector grows.
    auto made = std::make_unique<Table256>(table);
    (*made)[static_cast<std::size_t>(transparentIndex & 0xFF)] = kTransparentMarker;
    marked.push_back(Marked{transparentIndex, std::move(made)});
    // The count mirrors marked.size() so that Bytes can read it without touching a vector another
    // thread may be extending.
    markedCount.store(marked.size(), std::memory_order_relaxed);
    return marked.back().table->data();
}

std::size_t Palette::Bytes() const
{
    return sizeof(Palette) + markedCount.load(std::memory_order_relaxed) * (sizeof(Table256) + sizeof(Marked));
}

}  // namespace plat::ole
