// A colour table as rendering reads it, shared by every picture of the same colours.
//
// The table has an entry for every index an image of these colours can hold (the decoder
// gives a palette as long as its code size can count, entries past the colour table black),
// and no more: an animation whose frames bring small tables of their own keeps one of these
// for each, and 256 entries for 16 colours would cost far more than the colours. For each
// transparent index that some picture of these colours uses there is a marked copy of the
// table, with that entry replaced by a marker whose top bit is set, so a row can keep its
// transparent pixels without a branch. The tables are made once, when a picture is made, and
// never change after: a render on another thread reads them without a lock.
#pragma once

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

    // The palette of `entries` entries that a GIF colour table (RGB triplets) gives, black
    // past the table. Entries past the 256th are never looked up and are dropped.
    Palette(std::span<const std::uint8_t> colorTable, std::size_t entries);
    // A palette of these entries (0x00RRGGBB), the 257th and later dropped.
    explicit Palette(std::span<const std::uint32_t> entries);

    // The image's own entries.
    std::size_t Count() const { return count; }
    // Whether the colour table would give this palette.
    bool Holds(std::span<const std::uint8_t> colorTable, std::size_t entries) const;

    // Count() entries (one at least).
    const std::uint32_t* Table() const { return table.get(); }

    // The marked table for a transparent index (0 to 255; one past the table marks nothing,
    // since no pixel can hold it), made when first asked for. The caller serialises the calls
    // (the palette cache's lock); the table stays valid and unchanged for as long as the
    // palette lives.
    const std::uint32_t* MarkedTable(int transparentIndex) const;

    // The memory it holds, its marked tables included.
    std::size_t Bytes() const;

private:
    std::size_t TableSize() const { return count ? count : 1; }

    std::size_t count;
    std::unique_ptr<std::uint32_t[]> table;  // every entry is set by the constructor
    struct Marked {
        int index;
        std::unique_ptr<std::uint32_t[]> table;
    };
    mutable std::vector<Marked> marked;
    mutable std::atomic<std::size_t> markedCount{0};
};

}  // namespace plat::ole
