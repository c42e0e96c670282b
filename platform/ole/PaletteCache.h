// Palettes shared between pictures.
//
// The frames of one animation nearly always carry the same colour table, and every frame is
// its own picture; sharing one copy keeps an animation of many small frames from paying for
// its palette once a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace plat::ole {

using SharedPalette = std::shared_ptr<const std::vector<std::uint32_t>>;

// The one live copy of a palette with these entries, made from `entries` when there is none.
SharedPalette InternPalette(std::vector<std::uint32_t> entries);

}  // namespace plat::ole
