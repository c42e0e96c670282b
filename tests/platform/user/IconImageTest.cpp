// Reading icon and cursor resources: images of every depth into masks, colours and ARGB;
// directories and the image they pick; and what is refused.
#include "platform/user/model/IconDirectory.h"
#include "platform/user/model/IconImage.h"
#include "tools/support/IconBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using fixture::IconDib;
using fixture::IconImageSpec;
using plat::user::IconDirectoryEntry;
using plat::user::IconImage;

// 5 x 3: an odd width pads every row, and the rows are stored bottom-up.
constexpr int kWidth = 5, kHeight = 3;
// One row of five after another from the top: 01001, 10000, 00110. The rows differ, so a reader
// that kept the stored bottom-up order would be noticed.
const std::vector<std::uint8_t> kMask = {0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0};

// Builds a palette image with a full table of 2^bitCount colours. The index (i * 5 + 1) % colors
// steps by five so that neighbouring pixels differ: at 4 bits, pixels 0 to 3 hold indices 1, 6, 11
// and 0.
IconImageSpec Indexed(int bitCount)
{
    IconImageSpec layout{.width = kWidth, .height = kHeight, .bitCount = bitCount, .mask = kMask};
    const int colors = 1 << bitCount;
    // Each component follows its own formula, so a reader that swaps channels gives a wrong
    // colour: entry 1 is 7, 254, 3. The cast wraps i * 7 past 255, so entry 40 starts with 280 -
    // 256 = 24.
    for (int i = 0; i < colors; ++i)
        layout.palette.push_back({static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 3)});
    for (int i = 0; i < kWidth * kHeight; ++i) layout.indices.push_back(static_cast<std::uint8_t>((i * 5 + 1) % colors));
    return layout;
}

// Builds an image that stores its colours directly. An alpha of 0x100 fits no byte, so it serves
// as a request for a different alpha in each pixel; other values are used for all pixels alike.
IconImageSpec Direct(int bitCount, std::uint32_t alpha)
{
    IconImageSpec layout{.width = kWidth, .height = kHeight, .bitCount = bitCount, .mask = kMask};
    // With fifteen pixels, i * 17 runs from 0 to 238 and stays within a byte. The colour is a
    // multiple of 0x102030, from 0x102030 in pixel 0 to 0xF1E2D0 in pixel 14, so no pixel is
    // black.
    for (int i = 0; i < kWidth * kHeight; ++i)
        layout.argb.push_back(((alpha == 0x100 ? static_cast<std::uint32_t>(i * 17) : alpha) << 24) |
                            (static_cast<std::uint32_t>(0x102030 * (i + 1)) & 0xFFFFFF));
    return layout;
}

// Gives the expected colour of pixel i as 0x00RRGGBB, without alpha, to compare with xorImage.
std::uint32_t ColorOf(const IconImageSpec& layout, std::size_t i)
{
    // Indexed fills only the palette and indices, and Direct only argb, so the depth must choose
    // the source: the other vector is empty and must not be indexed.
    if (layout.bitCount > 8) return layout.argb[i] & 0xFFFFFF;
    const fixture::Rgb c = layout.palette[layout.indices[i]];
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

struct DepthCase {
    const char* name;
    IconImageSpec layout;
    // Whether the image's own alpha must be used. It is both the expected value of the alpha flag
    // and what selects the rule for the expected ARGB below.
    bool ownAlpha;
};

TEST(IconImage, ReadsEveryDepthIntoMaskColourAndArgb)
{
    // The last two cases have the same depth and differ only in alpha. Alpha that is zero in all
    // pixels counts as none, since taking it literally would make the whole icon invisible.
    const DepthCase cases[] = {
        {"1 bit", Indexed(1), false},
        {"4 bits", Indexed(4), false},
        {"8 bits", Indexed(8), false},
        {"24 bits", Direct(24, 0), false},
        {"32 bits with alpha", Direct(32, 0x100), true},
        {"32 bits whose alpha is all zero", Direct(32, 0), false},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto icon = IconImage::FromResource(IconDib(c.layout), false);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->width, kWidth);
        EXPECT_EQ(icon->height, kHeight);
        EXPECT_EQ(icon->alpha, c.ownAlpha);
        // The halves round down: 5 / 2 is 2 and 3 / 2 is 1.
        EXPECT_EQ(icon->hotSpot.x, kWidth / 2) << "an icon's hot spot is its centre";
        EXPECT_EQ(icon->hotSpot.y, kHeight / 2);
        for (std::size_t i = 0; i < kMask.size(); ++i) {
            SCOPED_TRACE("pixel " + std::to_string(i));
            const std::uint32_t color = ColorOf(c.layout, i);
            EXPECT_EQ(icon->xorImage[i], color);
            // The one-bit mask comes back widened to a whole pixel, all ones or all zeros, in the
            // same top-down order as the colours.
            EXPECT_EQ(icon->andMask[i], kMask[i] ? 0xFFFFFFu : 0u);
            // Without alpha of its own, the mask decides; a masked pixel that is not black
            // would invert the screen, which ARGB cannot say: opaque black then.
            const std::uint32_t argb = c.ownAlpha ? c.layout.argb[i] : !kMask[i] ? 0xFF000000 | color : color ? 0xFF000000 : 0;
            // In the 24-bit case pixel 0 is unmasked and 0x102030, so it becomes 0xFF102030; pixel
            // 1 is masked and 0x204060, so it becomes 0xFF000000.
            EXPECT_EQ(icon->argb[i], argb);
        }
    }
}

TEST(IconImage, CursorsBringTheirHotSpotAndTablesMayBeShort)
{
    IconImageSpec layout = Indexed(4);
    // The point 3, 2 differs from the centre 2, 1, so a reader that ignored the stored hot spot
    // would fail.
    layout.hotSpotX = 3;
    layout.hotSpotY = 2;
    const auto cursor = IconImage::FromResource(fixture::CursorResource(layout), true);
    ASSERT_TRUE(cursor);
    EXPECT_TRUE(cursor->cursor);
    EXPECT_EQ(cursor->hotSpot.x, 3);
    EXPECT_EQ(cursor->hotSpot.y, 2);
    // The same layout read as an icon must give the same pixels: the hot spot in front of a
    // cursor's image may not shift what follows.
    EXPECT_EQ(cursor->xorImage, IconImage::FromResource(IconDib(layout), false)->xorImage);

    // A header that counts two colours: the table holds two, and higher indices are black.
    std::vector<std::uint8_t> bytes = IconDib(Indexed(1));
    // Byte 32 of the bitmap header is the low byte of its colour count. Two is also the full table
    // at 1 bit, so nothing has to be removed here.
    bytes[32] = 2;
    ASSERT_TRUE(IconImage::FromResource(bytes, false));
    IconImageSpec four = Indexed(4);
    std::vector<std::uint8_t> short4 = IconDib(four);
    short4[32] = 2;
    // The table follows the 40-byte header with 4 bytes a colour, so sixteen take 64 bytes and two
    // take 8. The 56 bytes between must go along with the new count, because the pixels start
    // where the counted table ends.
    short4.erase(short4.begin() + 40 + 8, short4.begin() + 40 + 64);  // keep two of sixteen entries
    const auto icon = IconImage::FromResource(short4, false);
    ASSERT_TRUE(icon);
    // Pixel 0 has index 1 and keeps its colour; pixel 1 has index 6, past the table, and reads as
    // 0.
    for (std::size_t i = 0; i < kMask.size(); ++i)
        EXPECT_EQ(icon->xorImage[i], four.indices[i] < 2 ? ColorOf(four, i) : 0u) << "pixel " << i;
}

TEST(IconImage, RefusesWhatItCannotReadAndEveryImageCutShort)
{
    const std::vector<std::uint8_t> good = IconDib(Indexed(4));
    // Returns a copy of the good image with one byte changed, so each refusal comes from that
    // field alone. The offsets are those of the bitmap header: width at 4, height at 8, planes at
    // 12, depth at 14, compression at 16, colour count at 32.
    auto patched = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> b = good;
        b[at] = value;
        return b;
    };
    // Some values need working out. Width bytes 1, 1 make 257. The height covers colours and mask
    // together, so 7 cannot be halved. 0xFF in the top byte of the height makes it negative. 0x10
    // in the second byte of the header size makes 4136.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool cursor = false;
    } cases[] = {
        {"a PNG image", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'}},
        {"two planes", patched(12, 2)},
        {"run-length compression", patched(16, 1)},
        {"16 bits a pixel", patched(14, 16)},
        {"an odd doubled height", patched(8, 7)},
        {"no width", patched(4, 0)},
        {"a width past 256", [&] { auto b = patched(4, 1); b[5] = 1; return b; }()},
        {"a negative (top-down) height", patched(11, 0xFF)},
        {"more colours than the depth holds", patched(32, 17)},
        {"a header size past the data", patched(1, 0x10)},
        {"a cursor without its hot spot", {0, 0, 0}, true},
    };
    for (const Case& c : cases) EXPECT_FALSE(IconImage::FromResource(c.bytes, c.cursor)) << c.what;

    // Tries all lengths from nothing to one byte short, so even the last byte of the mask has to
    // be present.
    for (std::size_t size = 0; size < good.size(); ++size) {
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(IconImage::FromResource(cut, false)) << "cut to " << size << " bytes";
    }
}

// A group resource: the 6-byte header and a 14-byte entry for each image.
std::vector<std::uint8_t> Directory(bool cursor, const std::vector<std::array<unsigned, 5>>& entries)
{
    // The first word is reserved, the second is the kind, 1 for icons and 2 for cursors, and the
    // third is the count. The count is written as one byte, so a test can ask for at most 255
    // images.
    std::vector<std::uint8_t> b = {0, 0, static_cast<std::uint8_t>(cursor ? 2 : 1), 0, static_cast<std::uint8_t>(entries.size()), 0};
    // Appends a word with its low byte first.
    auto put16 = [&](unsigned v) { b.insert(b.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}); };
    for (const auto& [width, height, colorsOrPlanes, bitCount, id] : entries) {
        // A cursor stores its size in two words; an icon uses two bytes, a colour count and a
        // zero. Both take four bytes, so the fields after them sit at the same offsets.
        if (cursor) {
            put16(width);
            put16(height);
        } else {
            b.insert(b.end(), {static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height),
                               static_cast<std::uint8_t>(colorsOrPlanes), 0});
        }
        put16(1);
        put16(bitCount);
        // The image's size in bytes is a 32-bit value, written as low word 100 and high word 0.
        put16(100);
        put16(0);
        put16(id);
    }
    return b;
}

TEST(IconDirectory, PicksTheNearestSizeThenTheDeepestImage)
{
    // Asked for 32 x 32, sizes 16, 40 and 64 are 16, 8 and 32 away, so 40 wins. 16 and 48 tie and
    // the larger wins despite its lower depth, so depth counts only between equal sizes. The
    // deepest of three stands in the middle, so neither first nor last place explains the choice.
    // Read literally, a width of 0 would be nearer than 200; as 256 it is farther.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> group;
        bool cursor;
        WORD want;
    } cases[] = {
        {"the exact size among others", Directory(false, {{16, 16, 16, 4, 1}, {32, 32, 16, 4, 2}, {48, 48, 16, 4, 3}}), false, 2},
        {"the nearer when none fits", Directory(false, {{16, 16, 16, 4, 1}, {40, 40, 16, 4, 2}, {64, 64, 0, 32, 3}}), false, 2},
        {"the larger of two as near", Directory(false, {{16, 16, 0, 32, 1}, {48, 48, 16, 4, 2}}), false, 2},
        {"the deeper of two of a size", Directory(false, {{32, 32, 16, 4, 1}, {32, 32, 0, 8, 2}, {32, 32, 16, 4, 3}}), false, 2},
        {"a depth known from the colour count", Directory(false, {{32, 32, 2, 0, 1}, {32, 32, 16, 0, 2}}), false, 2},
        {"0 meaning 256", Directory(false, {{0, 0, 0, 32, 1}, {200, 200, 0, 32, 2}}), false, 2},
        {"a cursor's doubled height", Directory(true, {{32, 32, 0, 1, 1}, {32, 64, 0, 1, 2}}), true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto entries = plat::user::ParseIconDirectory(c.group, c.cursor);
        ASSERT_TRUE(entries);
        const IconDirectoryEntry* best = plat::user::BestIconEntry(*entries, 32, 32);
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->id, c.want);
    }
    // The size byte 0 must already be 256 in the parsed entry, not just while entries are
    // compared.
    const auto wide = plat::user::ParseIconDirectory(Directory(false, {{0, 0, 0, 32, 7}}), false);
    ASSERT_TRUE(wide);
    EXPECT_EQ((*wide)[0].width, 256);
    EXPECT_EQ((*wide)[0].bytes, 100u);
}

TEST(IconDirectory, RefusesTheWrongKindNoEntriesAndEntriesCutShort)
{
    const std::vector<std::uint8_t> icons = Directory(false, {{32, 32, 16, 4, 1}, {16, 16, 16, 4, 2}});
    EXPECT_FALSE(plat::user::ParseIconDirectory(icons, true)) << "an icon directory read as a cursor's";
    EXPECT_FALSE(plat::user::ParseIconDirectory(Directory(false, {}), false)) << "no entries";
    // Starts from the valid directory, so the reserved word is the one thing wrong with it.
    std::vector<std::uint8_t> reserved = icons;
    reserved[0] = 1;
    EXPECT_FALSE(plat::user::ParseIconDirectory(reserved, false)) << "the reserved word set";
    // The whole directory is 6 + 2 * 14 = 34 bytes. At 20 bytes the first entry is complete, yet
    // the parse must still fail because the header counts two.
    for (std::size_t size = 0; size < icons.size(); ++size) {
        const std::vector<std::uint8_t> cut(icons.begin(), icons.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(plat::user::ParseIconDirectory(cut, false)) << "cut to " << size;
    }
}

}  // namespace
