/*
 * Lays text out in a rectangle and either measures or paints it. LayOutText splits the text into
 * lines, using the face's own widths to decide the breaks; each line then becomes a glyph run, and
 * PaintTextLine draws the runs one line height apart. With calcRect the work ends once the runs
 * are measured, and only the rectangle changes.
 */
#include "platform/gdi/TextBox.h"

#include "platform/win32/WinGdi.h"
#include "platform/core/HandleTable.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GlyphRaster.h"
#include "platform/gdi/LinePainter.h"
#include "platform/gdi/TextLayout.h"

#include <algorithm>
#include <vector>

namespace plat::gdi {

int DrawTextBox(HDC hdc, std::string_view text, RECT& rect, const TextBoxFormat& format)
{
    auto dc = HandleTable::Get().Find<DeviceContext>(hdc);
    if (!dc) return 0;
    auto font = dc->SelectedFont();
    auto face = font ? font->Face() : nullptr;
    if (!face) return 0;
    const FaceMetrics& metrics = face->Metrics();
    const std::int64_t lineHeight = metrics.Height() + (format.externalLeading ? metrics.externalLeading : 0);
    // Widened before subtracting, since the distance between two LONG edges can exceed 32 bits.
    const std::int64_t width = std::int64_t{rect.right} - rect.left;

    const LayoutOptions options{format.singleLine, format.wordBreak, format.prefixes};
    const auto measure = [&face](std::string_view s) { return face->Layout(s).width; };
    // A negative width counts as 0 for breaking, while alignment below still uses the signed
    // value.
    const std::vector<LayoutLine> lines =
        LayOutText(text, options, static_cast<int>(std::clamp<std::int64_t>(width, 0, INT32_MAX)), measure);
    // runs[i] belongs to lines[i]; the painting loop relies on the two staying in step.
    std::vector<GlyphRun> runs;
    runs.reserve(lines.size());
    int widest = 0;
    for (const LayoutLine& line : lines) {
        runs.push_back(face->Layout(line.text));
        widest = std::max(widest, runs.back().width);
    }
    const std::int64_t textHeight = lineHeight * static_cast<std::int64_t>(lines.size());

    if (format.calcRect) {
        rect.right = static_cast<LONG>(rect.left + std::int64_t{widest});
        rect.bottom = static_cast<LONG>(rect.top + textHeight);
        return static_cast<int>(textHeight);
    }

    std::int64_t top = rect.top;
    if (format.singleLine) {
        const std::int64_t room = std::int64_t{rect.bottom} - rect.top;
        // Text taller than the room moves up: with room 10 and height 16, centring shifts top by
        // -3 and bottom alignment by -6.
        if (format.vertical == TextBoxFormat::Vertical::Center) top += (room - textHeight) / 2;
        if (format.vertical == TextBoxFormat::Vertical::Bottom) top += room - textHeight;
    }

    const Canvas canvas = dc->Snapshot();
    const LOGFONTA& request = font->Request();
    const LineStyle style{dc->BkMode() == OPAQUE, request.lfUnderline != 0, request.lfStrikeOut != 0};
    const Box limit = format.clip ? Box{rect.left, rect.top, rect.right, rect.bottom} : kNoLimit;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::int64_t x = rect.left;
        if (format.horizontal == TextBoxFormat::Horizontal::Center) x += (width - runs[i].width) / 2;
        if (format.horizontal == TextBoxFormat::Horizontal::Right) x = rect.right - std::int64_t{runs[i].width};
        const std::int64_t y = top + lineHeight * static_cast<std::int64_t>(i);
        PaintTextLine(canvas, metrics, style, runs[i], x, y, limit, lines[i].underlined);
    }
    // The vertical shift counts too: room 40 and height 16, centred, give 12 + 16 = 28.
    return static_cast<int>(top + textHeight - rect.top);
}

}  // namespace plat::gdi
