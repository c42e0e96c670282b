// A colour table as rendering reads it, shared by every picture of the same colours.
//
// The table always has 256 entries, so no index of any image reads past it; those past the
// image's own colours are black. For each transparent index that some picture of these
// colours uses there is a marked copy of the table, with that entry replaced by a marker
// whose top bit is set, so a row can keep its transparent pixels without a branch. The
// tables are made once, when a picture is made, and never change after: a render on another
// thread reads them without a lock.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace plat::ole {

class Palette {
public:
    static constexpr std::uint32_t kTransparentMarker = 0x80000000u;

    // Entries past the 256th are never looked up and are dropped.
    explicit Palette(std::span<const std::uint32_t> entries);

    // The image's own entries.
    std::size_t Count() const { return count; }
    bool Holds(std::span<const std::uint32_t> entries) const;

    // 256 entries.
    const std::uint32_t* Table() const { return table.data(); }

    // The marked table for a transparent index (0 to 255), made when first asked for. The
    // caller serialises the calls (the palette cache's lock); the table stays valid and
    // unchanged for as long as the palette lives.
    const std::uint32_t* MarkedTable(int transparentIndex) const;

    // The memory it holds, its marked tables included.
    std::size_t Bytes() const;

private:
    using Table256 = std::array<std::uint32_t, 256>;

    std::size_t count;
    Table256 table;  // every entry is set by the constructor
    struct Marked {
        int index;
        std::unique_ptr<Table256> table;
    };
    mutable std::vector<Marked> marked;
    mutable std::atomic<std::size_t> markedCount{0};
};

}  // namespace plat::ole
