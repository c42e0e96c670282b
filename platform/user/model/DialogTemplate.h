// A dialog template, as an RT_DIALOG resource or a program's memory holds it.
//
// Two layouts exist. DLGTEMPLATE: style, extended style, item count, x, y, cx, cy (dialog
// units), then three variable fields (menu, class, caption), and with DS_SETFONT a point size
// and a face name; each item, DWORD-aligned, is DLGITEMTEMPLATE (style, extended style, x, y,
// cx, cy, a WORD id), its class, its title and its creation data. DLGTEMPLATEEX starts with
// the WORDs 1 and 0xFFFF, adds a help id, and gives the font a weight, an italic flag and a
// character set, and each item a help id and a DWORD id.
//
// A variable field is 0x0000 (none), 0xFFFF and a WORD ordinal, or a zero-terminated UTF-16
// string. A class ordinal names a system class (0x0080 button, 0x0081 edit, 0x0082 static,
// 0x0083 list box, 0x0084 scroll bar, 0x0085 combo box). Strings are brought to the ANSI code
// page; characters past Latin-1 become '?'.
#pragma once

#include "platform/win32/WinUser.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat::user {

// A name or a number, as a template's variable fields give them.
struct TemplateName {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::string text;

    bool Empty() const { return !isOrdinal && text.empty(); }
};

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    TemplateName windowClass;  // an ordinal for the system classes
    TemplateName title;        // text, or an ordinal (the icon of an SS_ICON static)
    std::vector<std::uint8_t> creationData;
};

struct DialogTemplate {
    bool extended = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName windowClass;  // empty: the system's dialog class
    std::string caption;
    // With DS_SETFONT only.
    WORD pointSize = 0;
    WORD weight = 0;
    bool italic = false;
    BYTE charSet = 0;
    std::string faceName;
    std::vector<DialogItemTemplate> items;
};

// The template at the start of `bytes`; nothing when it is truncated or malformed. Reads
// nothing outside `bytes`.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::uint8_t> bytes);

// The class name of a system class ordinal ("Button", ...), or null for an unknown one.
const char* SystemClassName(WORD ordinal);

}  // namespace plat::user
