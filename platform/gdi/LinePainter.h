// One line of text drawn as TextOut draws it, for TextOut and DrawText alike.
//
// The reference point is the top left of the line's cell (the default text alignment,
// TA_TOP | TA_LEFT). In OPAQUE mode the cell (the line's width by the font's height) is first
// filled with the background colour; then come the glyphs in the text colour, then the
// font's own underline and strikeout across the line, and the underlines of single
// characters that DrawText's '&' prefixes ask for.
#pragma once

#include "platform/win32/WinGdi.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/GlyphRun.h"
#include "platform/gdi/Raster.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace plat::gdi {

struct LineStyle {
    bool opaque = false;
    bool underline = false;
    bool strikeout = false;
};

// Draws the run with the cell's top left at (x, top), inside `limit` (logical) and the
// canvas's clip. `underlined` lists indices of the run's glyphs to underline on their own.
void PaintTextLine(const Canvas& canvas, const FaceMetrics& metrics, const LineStyle& style, const GlyphRun& run,
                   std::int64_t x, std::int64_t top, const Box& limit, std::span<const std::size_t> underlined = {});

}  // namespace plat::gdi
