// Dialog templates written in memory, in the layout a resource compiler gives a DIALOG
// statement (DLGTEMPLATE, DS_SETFONT with a point size and a face, items DWORD-aligned).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

struct DialogItem {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::uint16_t id = 0;
    std::uint16_t classAtom = 0x0080;  // 0x0080 button, 0x0082 static; 0 = use className
    std::string className;
    std::string title;
    std::uint16_t titleOrdinal = 0;  // nonzero: the title is this number (an icon id)
};

struct DialogLayout {
    std::uint32_t style = 0x80C800C0;  // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT
    std::uint32_t exStyle = 0;
    short x = 0, y = 0, cx = 100, cy = 60;
    std::string caption;
    std::uint16_t pointSize = 8;
    std::string faceName = "MS Sans Serif";
    std::vector<DialogItem> items;
};

// The template's bytes; the vector's data is DWORD-aligned as a template must be.
std::vector<std::uint32_t> BuildDialogTemplate(const DialogLayout& layout);

}  // namespace fixture
