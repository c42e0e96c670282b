// A dialog template (an RT_DIALOG resource, or what DialogBoxIndirectParamA is handed), read
// into plain values for the dialog manager.
//
// Both forms are read: DLGTEMPLATE with its DLGITEMTEMPLATEs, and DLGTEMPLATEEX (it starts
// with the version 1 and the signature 0xFFFF) with its DLGITEMTEMPLATEEXs. After each header
// come its variable parts, each a run of 16-bit units: the menu, the class and the title as
// 0x0000 (none), 0xFFFF and an ordinal, or a NUL-terminated UTF-16 string; the font (point
// size, and for the extended form weight, italic and character set, then the typeface) when
// the style has DS_SETFONT; then the items, each starting on a 32-bit boundary of the
// template, with class, title and a word counting the creation data that follows it.
//
// Strings come out in the ANSI code page: UTF-16 units up to U+00FF as the byte of the same
// value, anything else as '?'.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat::user {

// A menu, class or title field: an ordinal, a string, or neither (an empty string).
struct TemplateName {
    std::optional<WORD> ordinal;
    std::string text;

    bool operator==(const TemplateName&) const = default;
};

struct DialogItemTemplate {
    DWORD helpId = 0;  // extended form only
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    DWORD id = 0;  // a WORD in the standard form
    // An ordinal is one of the predefined classes' atoms (0x80 to 0x85); a string names a
    // registered class.
    TemplateName windowClass;
    // The text, or the ordinal of a resource (the icon of an SS_ICON static).
    TemplateName title;
    std::vector<std::uint8_t> creationData;

    // The class as CreateWindowExA takes it: the predefined class's name for an atom
    // ("Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"), else the name given.
    std::string ClassName() const;
};

struct DialogTemplate {
    bool extended = false;
    DWORD helpId = 0;  // extended form only
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    TemplateName menu;
    TemplateName windowClass;  // neither: the dialog class
    std::string title;
    // Present when the style has DS_SETFONT.
    bool hasFont = false;
    WORD pointSize = 0;
    WORD weight = 0;  // extended form only
    bool italic = false;
    BYTE charset = 0;
    std::string typeface;
    std::vector<DialogItemTemplate> items;
};

// The template in `bytes`, or nothing when it is cut short or malformed: a field past the
// end, a string without its terminator, fewer items than the header counts, a class ordinal
// that names no predefined class, an extended header of another version. Every read is
// bounded by `bytes`; bytes after the last item are allowed (resources are padded).
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::uint8_t> bytes);

}  // namespace plat::user
