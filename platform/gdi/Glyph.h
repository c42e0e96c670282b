// One character of a face at one size, rendered: its coverage mask and where it sits.
//
// Glyphs are made once under the FreeType lock and never change afterwards, so drawing
// reads them without any lock.
#pragma once

#include <cstdint>
#include <vector>

namespace plat::gdi {

struct Glyph {
    // The face's index of the glyph, for kerning against its neighbours.
    unsigned index = 0;
    // Whole pixels the pen moves on; GDI places every character on the pixel grid.
    int advance = 0;
    // The mask's left column right of the pen, and its top row above the baseline.
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    // rows x width grey levels, 0 (background) to 255 (text colour), rows top-down.
    std::vector<std::uint8_t> coverage;
};

}  // namespace plat::gdi
