// Palettes shared between pictures.
//
// The frames of one animation nearly always carry the same colour table, and every frame is
// its own picture; sharing one copy keeps an animation of many small frames from paying for
// its palette once a frame.
#pragma once

#include "platform/ole/Palette.h"

#include <cstdint>
#include <cstddef>
#include <memory>
#include <span>

namespace plat::ole {

using SharedPalette = std::shared_ptr<const Palette>;

struct InternedPalette {
    SharedPalette palette;
    // The marked table for the transparent index asked for; null without one.
    const std::uint32_t* marked = nullptr;
};

// The one live palette of the `entries` entries that a GIF colour table gives (RGB triplets,
// black past the table), made when there is none, with its marked table for
// `transparentIndex` (none when it is negative).
InternedPalette InternPalette(std::span<const std::uint8_t> colorTable, std::size_t entries, int transparentIndex = -1);

// How many hold the palette besides the cache itself (at least 1), for splitting its bytes
// among the pictures that use it.
long PaletteHolders(const SharedPalette& palette);

}  // namespace plat::ole
