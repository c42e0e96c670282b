// DrawText's work in GDI: text laid out in a rectangle and drawn with the DC's font.
//
// USER's DrawTextA turns its DT_ flags into this format and calls here; the layout rules
// are those of TextLayout.h. Lines are the font's height apart (plus its external leading
// when asked for). Each line is aligned on its own: left, centred or right in the
// rectangle. Vertical alignment applies to a single line only (DT_SINGLELINE), as
// documented; otherwise text starts at the top. Drawing is clipped to the rectangle unless
// DT_NOCLIP is given.
#pragma once

#include "platform/win32/WinTypes.h"

#include <string_view>

namespace plat::gdi {

struct TextBoxFormat {
    enum class Horizontal { Left, Center, Right };
    enum class Vertical { Top, Center, Bottom };

    Horizontal horizontal = Horizontal::Left;
    Vertical vertical = Vertical::Top;
    bool singleLine = false;
    bool wordBreak = false;
    // DT_CALCRECT: nothing is drawn; the rectangle's right side moves to bound the widest
    // line (wider or narrower than before) and its bottom to bound the last line.
    bool calcRect = false;
    bool prefixes = true;
    bool clip = true;
    bool externalLeading = false;
};

// The height of the text as DrawText returns it: the offset from the rectangle's top to the
// bottom of the last line, which is the lines' height when the text starts at the top.
// Zero when the DC is no DC or its font has no face.
int DrawTextBox(HDC dc, std::string_view text, RECT& rect, const TextBoxFormat& format);

}  // namespace plat::gdi
