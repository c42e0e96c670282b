// Glyph masks onto canvases: the text colour blended in by each pixel's coverage.
//
// On a 32-bit canvas every grey level blends the text colour over what is there, the
// anti-aliased edges of a desktop's text. On a monochrome canvas a pixel is the text colour
// (black or white) from half coverage up and untouched below, so it stays black and white.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/GlyphRun.h"
#include "platform/gdi/Raster.h"

#include <cstdint>

namespace plat::gdi {

// A limit that leaves only the canvas's own clip.
inline constexpr Box kNoLimit{-(std::int64_t{1} << 40), -(std::int64_t{1} << 40), std::int64_t{1} << 40,
                              std::int64_t{1} << 40};

// The overlap of two boxes; empty (left >= right or top >= bottom) when they miss.
Box Intersect(const Box& a, const Box& b);

// Draws the run with its pen starting at (x, baseline), logical coordinates, inside both the
// canvas's clip and `limit` (logical). The buffer's lock is taken once for the whole run.
void DrawGlyphRun(const Canvas& canvas, const GlyphRun& run, std::int64_t x, std::int64_t baseline, COLORREF color,
                  const Box& limit);

}  // namespace plat::gdi
