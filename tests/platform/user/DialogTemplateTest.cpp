// Reading dialog templates in both forms: every field of the header and the items, names as
// ordinals or strings, creation data, text beyond Latin-1, and the templates refused.
#include "platform/user/model/DialogTemplate.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::user::DialogTemplate;
using plat::user::ParseDialogTemplate;
using plat::user::TemplateName;

// Lays out a template field by field, as a resource compiler does.
class TemplateWriter {
public:
    // Stores the low byte first, as templates are little-endian, and drops what lies above 16
    // bits: Word(0x12345) writes 45 23.
    TemplateWriter& Word(unsigned v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    // The low half goes first, so Dword(0x12345) writes 45 23 01 00.
    TemplateWriter& Dword(std::uint32_t v) { return Word(v & 0xFFFF).Word(v >> 16); }
    TemplateWriter& Byte(unsigned v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // UTF-16 units, then the terminator.
    TemplateWriter& Text(std::u16string_view text)
    {
        // A character beyond the basic plane is already two units here and goes out as two words.
        for (char16_t c : text) Word(c);
        return Word(0);
    }
    // A leading 0xFFFF where a string's first character would stand says that a number follows.
    // There is no terminator after it.
    TemplateWriter& Ordinal(unsigned v) { return Word(0xFFFF).Word(v); }
    // Pads with zero to three bytes, counted from the start of the buffer, so the template has to
    // begin at its first byte.
    TemplateWriter& Align()
    {
        while (bytes.size() % 4) bytes.push_back(0);
        return *this;
    }
    // A standard item, aligned, up to its title.
    TemplateWriter& Item(DWORD style, short x, short y, short cx, short cy, WORD id)
    {
        // The second Dword is the extended style, always 0 here. The caller must go on with class,
        // title and the creation data's size, in that order, or the next item is read from the
        // wrong place.
        return Align().Dword(style).Dword(0).Word(static_cast<WORD>(x)).Word(static_cast<WORD>(y)).Word(static_cast<WORD>(cx)).Word(static_cast<WORD>(cy)).Word(id);
    }

    std::vector<std::uint8_t> bytes;
};

// A standard template with a font and three items: an atom class with a text title, a named
// class with an ordinal title and creation data, and an edit control.
std::vector<std::uint8_t> StandardTemplate()
{
    TemplateWriter t;
    // The word after the two styles is the item count. It starts at byte 8, which the refusal test
    // patches. The casts keep the low 16 bits of a negative coordinate: -5 is stored as 0xFFFB.
    t.Dword(WS_POPUP | WS_CAPTION | DS_SETFONT).Dword(WS_EX_TOPMOST).Word(3).Word(static_cast<WORD>(-5)).Word(7).Word(120).Word(60);
    // Menu 12, then an empty string for the default class, then the title. Point size and typeface
    // follow only because the style has DS_SETFONT.
    t.Ordinal(12).Text(u"").Text(u"Caf\u00e9 \u20ac").Word(9).Text(u"Tahoma");
    t.Item(BS_PUSHBUTTON | WS_CHILD, 1, 2, 30, 12, IDOK).Ordinal(0x80).Text(u"Go").Word(0);
    // Three bytes of data end this item at byte 131, so the next one begins after one byte of
    // padding, at 132.
    t.Item(SS_ICON | WS_CHILD, 4, 5, 20, 20, 0xFFFF).Text(u"MyClass").Ordinal(101).Word(3).Byte(0xAA).Byte(0xBB).Byte(0xCC);
    // The emoji takes two UTF-16 units, which the reader has to turn into a single '?'.
    t.Item(WS_CHILD | WS_BORDER, 0, 40, 100, 12, 77).Ordinal(0x81).Text(u"\U0001F600!").Word(0);
    return t.bytes;
}

// The extended form of a dialog with one item.
std::vector<std::uint8_t> ExtendedTemplate()
{
    TemplateWriter t;
    // Version 1 and the 0xFFFF signature mark the extended form. The help id comes next, and the
    // extended style stands before the style, the reverse of the standard header.
    t.Word(1).Word(0xFFFF).Dword(42).Dword(WS_EX_DLGMODALFRAME).Dword(WS_POPUP | DS_SETFONT).Word(1);
    t.Word(10).Word(20).Word(200).Word(100);
    t.Text(u"MENU").Text(u"MyDialogClass").Text(u"Title");
    // The extended font block has weight, italic and charset between the point size and the
    // typeface.
    t.Word(11).Word(700).Byte(1).Byte(204).Text(u"Arial");
    // Written by hand, since Item() lays out the standard order. Here a help id leads, the
    // extended style precedes the style, and the id takes four bytes.
    t.Align().Dword(99).Dword(WS_EX_TRANSPARENT).Dword(WS_CHILD | SS_LEFT).Word(1).Word(2).Word(3).Word(4).Dword(0x12345);
    t.Ordinal(0x85).Text(u"").Word(2).Byte(7).Byte(8);
    return t.bytes;
}

TEST(DialogTemplate, ReadsTheStandardFormWhole)
{
    const auto parsed = ParseDialogTemplate(StandardTemplate());
    ASSERT_TRUE(parsed);
    const DialogTemplate& d = *parsed;
    EXPECT_FALSE(d.extended);
    EXPECT_EQ(d.style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_SETFONT));
    EXPECT_EQ(d.exStyle, static_cast<DWORD>(WS_EX_TOPMOST));
    EXPECT_EQ(d.x, -5) << "coordinates are signed";
    EXPECT_EQ(d.y, 7);
    EXPECT_EQ(d.cx, 120);
    EXPECT_EQ(d.cy, 60);
    EXPECT_EQ(d.menu, (TemplateName{12, ""}));
    // An empty string leaves neither an ordinal nor a text.
    EXPECT_EQ(d.windowClass, TemplateName{});
    // U+00E9 fits in one byte and stays E9, while the euro sign, U+20AC, has no Latin-1 byte.
    EXPECT_EQ(d.title, "Caf\xe9 ?") << "Latin-1 as its bytes, the rest as '?'";
    EXPECT_TRUE(d.hasFont);
    EXPECT_EQ(d.pointSize, 9);
    EXPECT_EQ(d.typeface, "Tahoma");

    ASSERT_EQ(d.items.size(), 3u);
    EXPECT_EQ(d.items[0].ClassName(), "Button");
    EXPECT_EQ(d.items[0].title, (TemplateName{std::nullopt, "Go"}));
    EXPECT_EQ(d.items[0].id, static_cast<DWORD>(IDOK));
    EXPECT_EQ(d.items[0].x, 1);
    EXPECT_EQ(d.items[0].cy, 12);
    EXPECT_EQ(d.items[1].ClassName(), "MyClass");
    // ClassName() gives a string for atoms and names alike, so the missing ordinal is what shows
    // that this class was named.
    EXPECT_FALSE(d.items[1].windowClass.ordinal);
    EXPECT_EQ(d.items[1].title, (TemplateName{101, ""}));
    // The 16-bit id is widened with zeros, not sign-extended to 0xFFFFFFFF.
    EXPECT_EQ(d.items[1].id, 0xFFFFu);
    EXPECT_EQ(d.items[1].creationData, (std::vector<std::uint8_t>{0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(d.items[2].ClassName(), "Edit");
    EXPECT_EQ(d.items[2].title.text, "?!") << "a surrogate pair is one character";
    EXPECT_EQ(d.items[2].style, static_cast<DWORD>(WS_CHILD | WS_BORDER));
}

TEST(DialogTemplate, ReadsTheExtendedFormWhole)
{
    const auto parsed = ParseDialogTemplate(ExtendedTemplate());
    ASSERT_TRUE(parsed);
    const DialogTemplate& d = *parsed;
    EXPECT_TRUE(d.extended);
    EXPECT_EQ(d.helpId, 42u);
    EXPECT_EQ(d.exStyle, static_cast<DWORD>(WS_EX_DLGMODALFRAME));
    EXPECT_EQ(d.style, static_cast<DWORD>(WS_POPUP | DS_SETFONT));
    EXPECT_EQ(d.cx, 200);
    EXPECT_EQ(d.menu, (TemplateName{std::nullopt, "MENU"}));
    EXPECT_EQ(d.windowClass, (TemplateName{std::nullopt, "MyDialogClass"}));
    EXPECT_EQ(d.title, "Title");
    EXPECT_EQ(d.pointSize, 11);
    EXPECT_EQ(d.weight, 700);
    EXPECT_TRUE(d.italic);
    EXPECT_EQ(d.charset, 204);
    EXPECT_EQ(d.typeface, "Arial");
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_EQ(d.items[0].helpId, 99u);
    EXPECT_EQ(d.items[0].exStyle, static_cast<DWORD>(WS_EX_TRANSPARENT));
    EXPECT_EQ(d.items[0].style, static_cast<DWORD>(WS_CHILD | SS_LEFT));
    EXPECT_EQ(d.items[0].id, 0x12345u) << "a DWORD in the extended form";
    EXPECT_EQ(d.items[0].cy, 4);
    EXPECT_EQ(d.items[0].ClassName(), "ComboBox");
    EXPECT_EQ(d.items[0].creationData, (std::vector<std::uint8_t>{7, 8}));
}

TEST(DialogTemplate, WithoutDsSetFontThereIsNoFontBlock)
{
    TemplateWriter t;
    // The two zero words after the size are menu and class. The title ends at byte 26 and the item
    // starts at 28, with no point size or typeface between them.
    t.Dword(WS_POPUP).Dword(0).Word(1).Word(0).Word(0).Word(10).Word(10).Word(0).Word(0).Text(u"T");
    t.Item(WS_CHILD, 0, 0, 5, 5, 3).Ordinal(0x82).Text(u"x").Word(0);
    const auto parsed = ParseDialogTemplate(t.bytes);
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->hasFont);
    ASSERT_EQ(parsed->items.size(), 1u);
    EXPECT_EQ(parsed->items[0].ClassName(), "Static");
}

TEST(DialogTemplate, RefusesMalformedTemplatesAndEveryTruncation)
{
    // Takes the bytes by value, so the patch lands in a copy and the whole templates stay intact
    // for the truncation loop below.
    auto patched = [](std::vector<std::uint8_t> b, std::size_t at, std::uint8_t value) {
        b[at] = value;
        return b;
    };
    const std::vector<std::uint8_t> standard = StandardTemplate(), extended = ExtendedTemplate();
    // One item of the given class atom, with `dataSize` counted and two bytes of data there.
    auto oneItem = [](unsigned atom, unsigned dataSize) {
        TemplateWriter t;
        // Of the seven zero words after the count, four are position and size and three are an
        // absent menu, an absent class and an empty title.
        t.Dword(0).Dword(0).Word(1).Word(0).Word(0).Word(0).Word(0).Word(0).Word(0).Word(0);
        t.Item(WS_CHILD, 0, 0, 1, 1, 1).Ordinal(atom).Text(u"").Word(dataSize).Byte(1).Byte(2);
        return t.bytes;
    };
    // The unaltered item has to parse, or the refusals below could come from something other than
    // the value each case changes.
    ASSERT_TRUE(ParseDialogTemplate(oneItem(0x80, 2)));
    // Each case breaks one thing. The atoms 0x7F and 0x86 lie just outside the predefined range
    // 0x80 to 0x85, and byte 0 of the extended form is the low byte of its version.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"more items counted than there are", patched(standard, 8, 4)},
        {"creation data past the end", oneItem(0x80, 10)},
        {"a class atom below the predefined ones", oneItem(0x7F, 2)},
        {"a class atom above them", oneItem(0x86, 2)},
        {"an extended header of version 2", patched(extended, 0, 2)},
        {"nothing", {}},
    };
    for (const Case& c : cases) EXPECT_FALSE(ParseDialogTemplate(c.bytes)) << c.what;

    // Tries each proper prefix, from no bytes to one byte short. Even the last byte counts: the
    // standard form ends in a data size, the extended one in a byte of counted data.
    for (const auto* whole : {&standard, &extended})
        for (std::size_t size = 0; size < whole->size(); ++size) {
            const std::vector<std::uint8_t> cut(whole->begin(), whole->begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_FALSE(ParseDialogTemplate(cut)) << (whole == &standard ? "standard" : "extended") << " cut to " << size;
        }
}

}  // namespace
