// What the text tests share: fonts selected for the length of a scope, and where on an image
// something was drawn.
#pragma once

#include "tests/platform/gdi/GdiFixture.h"

#include <algorithm>
#include <optional>
#include <string>

// A font made from a request and selected into a DC until the scope ends.
struct SelectedFont {
    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;

    SelectedFont(HDC into, int height, const char* face, int weight = FW_NORMAL, bool underline = false,
                 bool strikeout = false)
        : dc(into)
    {
        font = CreateFontA(height, 0, 0, 0, weight, FALSE, underline, strikeout, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
        if (font) previous = SelectObject(dc, font);
    }
    ~SelectedFont()
    {
        if (previous) SelectObject(dc, previous);
        if (font) DeleteObject(font);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

    bool Ok() const { return font && previous; }
};

// The dialogs' font: 8-point "MS Sans Serif" at 96 DPI.
inline constexpr int kDialogFontHeight = -11;
inline constexpr const char* kDialogFace = "MS Sans Serif";

inline TEXTMETRICA MetricsOf(HDC dc)
{
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(dc, &tm));
    return tm;
}

inline int WidthOf(HDC dc, const std::string& text)
{
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size)) << text;
    return size.cx;
}

// Fills the whole surface with one colour.
inline void Paint(HDC dc, int width, int height, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
}

// The smallest rectangle holding every pixel that is not `background`; nothing when none is.
inline std::optional<RECT> DrawnBounds(const plat::testing::PixelImage& image, COLORREF background)
{
    std::optional<RECT> bounds;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y) == background) continue;
            if (!bounds) bounds = RECT{x, y, x + 1, y + 1};
            bounds->left = std::min<LONG>(bounds->left, x);
            bounds->top = std::min<LONG>(bounds->top, y);
            bounds->right = std::max<LONG>(bounds->right, x + 1);
            bounds->bottom = std::max<LONG>(bounds->bottom, y + 1);
        }
    return bounds;
}
