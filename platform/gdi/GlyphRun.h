// A string laid out on one line: a glyph for every byte and the pen position of each.
#pragma once

#include "platform/gdi/Glyph.h"

#include <memory>
#include <vector>

namespace plat::gdi {

struct PlacedGlyph {
    std::shared_ptr<const Glyph> glyph;
    // Pen position, in pixels right of the run's start, kerning included.
    int x = 0;
};

struct GlyphRun {
    std::vector<PlacedGlyph> glyphs;
    // Where the pen ends: the width GetTextExtentPoint32 reports.
    int width = 0;
};

}  // namespace plat::gdi
