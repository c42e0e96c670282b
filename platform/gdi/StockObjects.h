// The objects GetStockObject hands out, and the defaults a new DC starts with.
//
// Made once, on first use, and kept for the life of the process; they do not count as live
// objects and DeleteObject leaves them alone.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"

#include <array>
#include <memory>

namespace plat::gdi {

class StockObjects {
public:
    static const StockObjects& Get();

    // The object of a GetStockObject index, null for an index without one here.
    HGDIOBJ Handle(int index) const;

    // The 1 x 1 monochrome bitmap every new memory DC holds.
    HBITMAP DefaultBitmapHandle() const { return defaultBitmapHandle; }
    const std::shared_ptr<Bitmap>& DefaultBitmap() const { return defaultBitmap; }

    // The brush every new DC holds.
    HBRUSH WhiteBrushHandle() const { return brushHandles[0]; }
    const std::shared_ptr<Brush>& WhiteBrush() const { return brushes[0]; }

    // The font every new DC holds (SYSTEM_FONT).
    HFONT SystemFontHandle() const { return systemFontHandle; }
    const std::shared_ptr<Font>& SystemFont() const { return systemFont; }
    // DEFAULT_GUI_FONT, made at the logical DPI of its first use.
    const std::shared_ptr<Font>& GuiFont() const { return guiFont; }

private:
    StockObjects();

    // WHITE_BRUSH to NULL_BRUSH, in index order.
    static constexpr int kBrushCount = 6;
    std::array<std::shared_ptr<Brush>, kBrushCount> brushes;
    std::array<HBRUSH, kBrushCount> brushHandles{};
    std::shared_ptr<Bitmap> defaultBitmap;
    HBITMAP defaultBitmapHandle = nullptr;
    std::shared_ptr<Font> systemFont;
    HFONT systemFontHandle = nullptr;
    std::shared_ptr<Font> guiFont;
    HFONT guiFontHandle = nullptr;
};

// DEFAULT_GUI_FONT at another DPI, for what USER draws at a window's own DPI: the stock
// object itself where it has that size, else a font of the same request at that DPI, made
// once and kept like a stock object. Any thread.
HFONT GuiFontForDpi(int dpi);

}  // namespace plat::gdi
