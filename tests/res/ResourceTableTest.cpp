// The program's resource table as compiled from res/ATLAnimoraDemo.rc: every resource by type
// and id with its size or form, nothing more; the two dialog templates control by control;
// the icon's and the cursor's groups.
#include "tests/res/ResourceBytes.h"

#include "app/resource.h"
#include "platform/kernel/ModuleResources.h"
#include "platform/user/model/DialogTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <strings.h>

namespace {

using plat::kernel::ResourceId;
using plat::user::DialogItemTemplate;
using plat::user::DialogTemplate;
using plat::user::ParseDialogTemplate;
using restest::ResourceSpan;
using restest::U16;
using restest::U32;

std::string Describe(const ResourceId& type, const ResourceId& name, std::size_t size)
{
    std::ostringstream out;
    if (type.isNumber) out << "type " << type.number; else out << "type \"" << type.text << "\"";
    if (name.isNumber) out << " id " << name.number; else out << " name \"" << name.text << "\"";
    if (size != 0) out << ", " << size << " bytes";
    return out.str();
}

ResourceId Number(WORD n) { return ResourceId{.isNumber = true, .number = n, .text = {}}; }
ResourceId Text(const char* s) { return ResourceId{.isNumber = false, .number = 0, .text = s}; }

TEST(ResourceTable, HoldsTheProgramsResourcesAndNothingElse)
{
    // A size of 0 stands for one that follows from the content (dialogs, pictures).
    struct Row {
        ResourceId type;
        WORD id;
        std::size_t size;
    };
    const Row want[] = {
        {Number(5), IDD_MAIN, 0},            // RT_DIALOG
        {Number(5), IDD_ABOUT, 0},
        {Text("GIF"), IDR_BANNER_GIF, 0},
        {Text("GIF"), IDR_TITLE_GIF, 0},
        {Text("GIF"), IDR_CREDIT_GIF, 0},
        {Number(14), IDI_APP, 34},           // RT_GROUP_ICON: 6 + 2 entries of 14
        {Number(3), 1, 40 + 64 + 512 + 128},  // RT_ICON 32 x 32, 4 bits: header, table, colour, mask
        {Number(3), 2, 40 + 64 + 128 + 64},   // RT_ICON 16 x 16
        {Number(12), IDC_LINK_CURSOR, 20},   // RT_GROUP_CURSOR: 6 + 1 entry of 14
        {Number(1), 1, 4 + 744},             // RT_CURSOR: the hot spot, then a 32 x 32 image of 4 bits
    };
    std::vector<std::string> got, wanted;
    for (const auto& e : plat::kernel::ModuleResourceEntries()) {
        const bool sized = std::any_of(std::begin(want), std::end(want), [&](const Row& r) {
            return r.type == e.type && Number(r.id) == e.name && r.size != 0;
        });
        got.push_back(Describe(e.type, e.name, sized ? e.data.size() : 0));
    }
    for (const Row& r : want) wanted.push_back(Describe(r.type, Number(r.id), r.size));
    std::sort(got.begin(), got.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(got, wanted) << "no version, string table, menu, accelerators or other resource belongs here";
}

struct WantItem {
    DWORD id;
    const char* className;
    DWORD style;
    short x, y, cx, cy;
    const char* text;       // the title as text, or
    WORD titleOrdinal = 0;  // the title as a resource ordinal
};

struct WantDialog {
    WORD id;
    short cx, cy;
    const char* caption;
    std::vector<WantItem> items;
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr WORD kNoId = 0xFFFF;  // -1 in a standard template's WORD

const WantDialog kDialogs[] = {
    {IDD_MAIN, 191, 111, "ATL AnimoraDemo",
     {
         {IDOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP | kChild, 39, 90, 50, 14, "About"},
         {IDCANCEL, "Button", BS_PUSHBUTTON | WS_TABSTOP | kChild, 102, 90, 50, 14, "Exit"},
         {IDC_BANNER, "Static", SS_BLACKRECT | kChild, 23, 19, 45, 19, ""},
     }},
    {IDD_ABOUT, 234, 87, "About ATLAnimoraDemo",
     {
         {IDOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP | kChild, 178, 7, 50, 14, "OK"},
         {kNoId, "Static", SS_ICON | kChild, 4, 11, 20, 20, nullptr, IDI_APP},
         {kNoId, "Button", BS_GROUPBOX | kChild, 4, 43, 224, 38, ""},
         {kNoId, "Static", SS_LEFT | WS_GROUP | kChild, 62, 56, 166, 18,
          "Animation and artwork drawn for this demo.\nFrames played by CAnimoraWnd."},
         {IDC_CREDIT_PICTURE, "Static", SS_BLACKRECT | kChild, 19, 59, 16, 11, ""},
         {kNoId, "Static", SS_LEFT | WS_GROUP | kChild, 37, 12, 82, 21, "ATLAnimoraDemo v1.0\nFree to use and share"},
         {IDC_TITLE_PICTURE, "Static", SS_BLACKRECT | kChild, 137, 11, 15, 13, ""},
     }},
};

void PrintTo(const WantDialog& d, std::ostream* os) { *os << "dialog " << d.id; }

class Dialogs : public testing::TestWithParam<WantDialog> {};

TEST_P(Dialogs, TemplateHoldsTheControlsInTabOrder)
{
    const WantDialog& want = GetParam();
    const auto parsed = ParseDialogTemplate(ResourceSpan(RT_DIALOG, want.id));
    ASSERT_TRUE(parsed) << "dialog " << want.id << " does not parse";
    const DialogTemplate& d = *parsed;
    EXPECT_FALSE(d.extended) << "a DIALOG, not a DIALOGEX";
    EXPECT_EQ(d.style, 0x80C800C0u) << "WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT";
    EXPECT_EQ(d.exStyle, 0u);
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 0);
    EXPECT_EQ(d.cx, want.cx);
    EXPECT_EQ(d.cy, want.cy);
    EXPECT_EQ(d.title, want.caption);
    EXPECT_EQ(d.menu, plat::user::TemplateName{});
    EXPECT_EQ(d.windowClass, plat::user::TemplateName{}) << "the dialog class";
    EXPECT_TRUE(d.hasFont);
    EXPECT_EQ(d.pointSize, 8);
    EXPECT_EQ(d.typeface, "MS Sans Serif");

    ASSERT_EQ(d.items.size(), want.items.size());
    for (std::size_t i = 0; i < want.items.size(); ++i) {
        const WantItem& w = want.items[i];
        const DialogItemTemplate& got = d.items[i];
        SCOPED_TRACE("control " + std::to_string(i + 1) + " of dialog " + std::to_string(want.id));
        EXPECT_EQ(got.id, w.id);
        EXPECT_EQ(strcasecmp(got.ClassName().c_str(), w.className), 0) << "got class " << got.ClassName() << ", want " << w.className;
        EXPECT_EQ(got.style, w.style) << std::hex << "got 0x" << got.style << ", want 0x" << w.style;
        EXPECT_EQ(got.exStyle, 0u);
        EXPECT_EQ(got.x, w.x);
        EXPECT_EQ(got.y, w.y);
        EXPECT_EQ(got.cx, w.cx);
        EXPECT_EQ(got.cy, w.cy);
        if (w.text) {
            EXPECT_FALSE(got.title.ordinal);
            EXPECT_EQ(got.title.text, w.text);
        } else {
            EXPECT_EQ(got.title.ordinal, std::optional<WORD>(w.titleOrdinal)) << "the icon named by its integer id";
        }
        EXPECT_TRUE(got.creationData.empty());
    }
    const auto tabStops = std::count_if(d.items.begin(), d.items.end(),
                                        [](const DialogItemTemplate& item) { return item.style & WS_TABSTOP; });
    EXPECT_EQ(tabStops, want.id == IDD_MAIN ? 2 : 1) << "the push buttons are the only tab stops";
}

INSTANTIATE_TEST_SUITE_P(Program, Dialogs, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<WantDialog>& info) {
                             return info.param.id == IDD_MAIN ? std::string("Main") : std::string("About");
                         });

// Every template cut short anywhere is refused, each prefix in an allocation of its own so
// that a read past its end shows under the address sanitizer; a byte changed to 0x00 or 0xFF
// anywhere reads nothing out of bounds either.
TEST(DialogTemplates, EveryTruncationIsRefusedAndNoDamageReadsOutOfBounds)
{
    for (WORD id : {WORD{IDD_MAIN}, WORD{IDD_ABOUT}}) {
        const std::vector<std::uint8_t> whole = restest::ResourceBytes(RT_DIALOG, id);
        ASSERT_FALSE(whole.empty());
        // The compiler pads a resource to 32 bits; the last item's end is where parsing needs to go.
        std::size_t needed = whole.size();
        while (needed > 0 && ParseDialogTemplate(std::span(whole.data(), needed - 1))) --needed;
        EXPECT_GE(needed + 3, whole.size()) << "at most the padding may go";
        for (std::size_t size = 0; size < needed; ++size) {
            const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_FALSE(ParseDialogTemplate(cut)) << "dialog " << id << " cut to " << size << " bytes";
        }
        for (std::size_t at = 0; at < whole.size(); ++at)
            for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
                std::vector<std::uint8_t> damaged = whole;
                damaged[at] = value;
                // What parses has as many controls as its header counts.
                if (const auto parsed = ParseDialogTemplate(damaged)) {
                    EXPECT_EQ(parsed->items.size(), U16(damaged, 8));
                }
            }
    }
}

TEST(IconAndCursorGroups, NameTheirImagesAsCompiled)
{
    // The icon's directory: reserved 0, type 1, two entries of 14 bytes.
    const auto icon = ResourceSpan(RT_GROUP_ICON, IDI_APP);
    ASSERT_EQ(icon.size(), 34u);
    EXPECT_EQ(U16(icon, 0), 0u);
    EXPECT_EQ(U16(icon, 2), 1u);
    ASSERT_EQ(U16(icon, 4), 2u);
    // windres numbers the icon's images 1 and 2 (the platform's compiler, counting the cursor's
    // image with them, would make them 2 and 3).
    struct Entry {
        unsigned side;
        WORD id;
    } entries[] = {{32, 1}, {16, 2}};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t at = 6 + 14 * i;
        SCOPED_TRACE("icon entry " + std::to_string(i + 1));
        EXPECT_EQ(icon[at], entries[i].side);
        EXPECT_EQ(icon[at + 1], entries[i].side);
        EXPECT_EQ(icon[at + 2], 16u) << "16 colours";
        EXPECT_EQ(U16(icon, at + 4), 1u) << "planes";
        EXPECT_EQ(U16(icon, at + 6), 4u) << "bits a pixel";
        ASSERT_EQ(U16(icon, at + 12), entries[i].id);
        const auto image = ResourceSpan(RT_ICON, entries[i].id);
        EXPECT_EQ(U32(icon, at + 8), image.size()) << "the entry counts its image's bytes";
        ASSERT_GE(image.size(), 40u);
        EXPECT_EQ(U32(image, 4), entries[i].side);
        EXPECT_EQ(U32(image, 8), 2 * entries[i].side) << "the height counts the mask";
        EXPECT_EQ(U16(image, 14), 4u);
    }

    // The cursor's directory: type 2, one entry with word-sized width and doubled height.
    const auto cursor = ResourceSpan(RT_GROUP_CURSOR, IDC_LINK_CURSOR);
    ASSERT_EQ(cursor.size(), 20u);
    EXPECT_EQ(U16(cursor, 2), 2u);
    ASSERT_EQ(U16(cursor, 4), 1u);
    EXPECT_EQ(U16(cursor, 6), 32u);
    EXPECT_EQ(U16(cursor, 8), 64u);
    ASSERT_EQ(U16(cursor, 18), 1u) << "its image is cursor 1";
    const auto image = ResourceSpan(RT_CURSOR, 1);
    EXPECT_EQ(U32(cursor, 14), image.size());
    ASSERT_GE(image.size(), 44u);
    EXPECT_EQ(U16(image, 0), 12u) << "hot spot x";
    EXPECT_EQ(U16(image, 2), 1u) << "hot spot y";
    EXPECT_EQ(U32(image, 8), 32u);
    EXPECT_EQ(U32(image, 12), 64u);
    EXPECT_EQ(U16(image, 18), 4u) << "16 colours";
}

}  // namespace
