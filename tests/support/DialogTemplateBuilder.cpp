/*
 * Serialises a DialogLayout into template bytes: the header first, then the items in their order,
 * all through a little-endian Writer that grows one byte vector. Alignment is counted from the
 * start of that vector, so nothing may be put in front of the header.
 */
#include "tests/support/DialogTemplateBuilder.h"

#include <cstring>

namespace fixture {

namespace {

class Writer {
public:
    void Word(std::uint16_t v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void Dword(std::uint32_t v)
    {
        Word(static_cast<std::uint16_t>(v));
        Word(static_cast<std::uint16_t>(v >> 16));
    }
    void Text(const std::string& s)
    {
        // Each byte becomes one 16-bit unit; unsigned char keeps 0xE9 from being sign-extended to
        // 0xFFE9.
        for (unsigned char c : s) Word(c);
        Word(0);
    }
    void Align()
    {
        while (bytes.size() % 4) bytes.push_back(0);
    }
    std::vector<std::uint8_t> bytes;
};

}  // namespace

std::vector<std::uint32_t> BuildDialogTemplate(const DialogLayout& layout)
{
    Writer w;
    w.Dword(layout.style);
    w.Dword(layout.exStyle);
    w.Word(static_cast<std::uint16_t>(layout.items.size()));
    w.Word(static_cast<std::uint16_t>(layout.x));
    w.Word(static_cast<std::uint16_t>(layout.y));
    w.Word(static_cast<std::uint16_t>(layout.cx));
    w.Word(static_cast<std::uint16_t>(layout.cy));
    w.Word(0);  // no menu
    w.Word(0);  // the dialog class
    w.Text(layout.caption);
    // The font fields may follow only when the style has this bit, or a reader would misplace all
    // that comes after.
    if (layout.style & 0x40) {  // DS_SETFONT
        w.Word(layout.pointSize);
        w.Text(layout.faceName);
    }
    for (const DialogItem& item : layout.items) {
        w.Align();
        w.Dword(item.style);
        w.Dword(item.exStyle);
        w.Word(static_cast<std::uint16_t>(item.x));
        w.Word(static_cast<std::uint16_t>(item.y));
        w.Word(static_cast<std::uint16_t>(item.cx));
        w.Word(static_cast<std::uint16_t>(item.cy));
        w.Word(item.id);
        if (item.classAtom) {
            // 0xFFFF marks that a number follows instead of a zero-terminated string.
            w.Word(0xFFFF);
            w.Word(item.classAtom);
        } else {
            w.Text(item.className);
        }
        if (item.titleOrdinal) {
            w.Word(0xFFFF);
            w.Word(item.titleOrdinal);
        } else {
            w.Text(item.title);
        }
        w.Word(0);  // no creation data
    }
    // Rounded up to whole words: 54 bytes take 14 words, and the last two bytes stay zero.
    std::vector<std::uint32_t> out((w.bytes.size() + 3) / 4);
    std::memcpy(out.data(), w.bytes.data(), w.bytes.size());
    return out;
}

}  // namespace fixture
