// DrawTextA: USER's formatted text, laid out and drawn by GDI.
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinUser.h"
#include "platform/core/FaultInjection.h"
#include "platform/gdi/TextBox.h"

#include <cstring>
#include <string_view>

// Translates the DT_ bits into a TextBoxFormat and leaves layout and drawing to DrawTextBox, whose
// result is returned unchanged.
int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    if (plat::ShouldFail("DrawTextA")) return 0;
    // Null text passes only with a count of exactly 0; a null pointer with -1 is refused here.
    if (!lprc || (!lpchText && cchText != 0)) return 0;
    // A count of -1 means the text ends at its terminating zero.
    const std::size_t length = cchText < 0 ? (lpchText ? std::strlen(lpchText) : 0) : static_cast<std::size_t>(cchText);
    const std::string_view text(lpchText ? lpchText : "", length);

    using Format = plat::gdi::TextBoxFormat;
    Format f;
    // When both bits are set DT_CENTER wins over DT_RIGHT, and with neither the default of
    // TextBoxFormat stands.
    if (format & DT_CENTER)
        f.horizontal = Format::Horizontal::Center;
    else if (format & DT_RIGHT)
        f.horizontal = Format::Horizontal::Right;
    if (format & DT_VCENTER)
        f.vertical = Format::Vertical::Center;
    else if (format & DT_BOTTOM)
        f.vertical = Format::Vertical::Bottom;
    f.singleLine = (format & DT_SINGLELINE) != 0;
    f.wordBreak = (format & DT_WORDBREAK) != 0;
    f.calcRect = (format & DT_CALCRECT) != 0;
    // This flag and clip are inverted: a format of 0 turns both on, and DT_NOPREFIX or DT_NOCLIP
    // turns one off.
    f.prefixes = (format & DT_NOPREFIX) == 0;
    f.clip = (format & DT_NOCLIP) == 0;
    f.externalLeading = (format & DT_EXTERNALLEADING) != 0;
    return plat::gdi::DrawTextBox(hdc, text, *lprc, f);
}
