/*
 * Paints a line as layers that share one baseline, found by adding the font's ascent to the top of
 * the cell. The background has to come first, since filling it later would cover the glyphs; the
 * bars follow in the text colour. Each layer is cut to the same limit.
 */
#include "platform/gdi/LinePainter.h"

#include "platform/gdi/GlyphRaster.h"

namespace plat::gdi {

namespace {

// A horizontal bar of the line: [from, to) across, `rows` tall from `y`, logical.
void Bar(const Canvas& canvas, const Box& limit, std::int64_t from, std::int64_t to, std::int64_t y, int rows,
         COLORREF color)
{
    // An empty run has width 0, so its bars end here.
    if (from >= to) return;
    FillBox(canvas, Intersect(Box{from, y, to, y + rows}, limit), color);
}

}  // namespace

void PaintTextLine(const Canvas& canvas, const FaceMetrics& m, const LineStyle& style, const GlyphRun& run,
                   std::int64_t x, std::int64_t top, const Box& limit, std::span<const std::size_t> underlined)
{
    const std::int64_t left = x;
    const std::int64_t right = left + run.width;
    const std::int64_t baseline = top + m.ascent;
    if (style.opaque) Bar(canvas, limit, left, right, top, m.Height(), canvas.bkColor);
    DrawGlyphRun(canvas, run, x, baseline, canvas.textColor, limit);

    const std::int64_t underlineY = baseline + m.underlineOffset;
    if (style.underline) Bar(canvas, limit, left, right, underlineY, m.underlineThickness, canvas.textColor);
    if (style.strikeout)
        Bar(canvas, limit, left, right, baseline - m.strikeoutOffset, m.strikeoutThickness, canvas.textColor);
    // Indices past the run's end are skipped. Each bar spans the glyph's advance, not its mask, so
    // neighbouring underlined characters join up.
    for (std::size_t i : underlined) {
        if (i >= run.glyphs.size()) continue;
        const PlacedGlyph& placed = run.glyphs[i];
        Bar(canvas, limit, left + placed.x, left + placed.x + placed.glyph->advance, underlineY, m.underlineThickness,
            canvas.textColor);
    }
}

}  // namespace plat::gdi
