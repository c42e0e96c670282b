#include "platform/user/model/StockIcons.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace plat::user {

namespace {

constexpr int kSize = 32;
constexpr WORD kArrow = 32512, kIBeam = 32513, kWait = 32514, kHand = 32649;
// The same number as the arrow: only the cursor flag tells the two apart.
constexpr WORD kApplication = 32512;

// A picture drawn as rows of letters: '.' transparent, 'K' black, 'W' white, 'G' grey,
// 'I' inverts the screen (the I-beam stays visible on any background that way).
struct Drawing {
    POINT offset;   // where the rows go in the 32 x 32 picture
    POINT hotSpot;  // in the picture
    std::initializer_list<std::string_view> rows;
};

IconImage Draw(const Drawing& d, bool cursor)
{
    std::vector<std::uint32_t> argb(kSize * kSize, 0);
    std::vector<std::uint8_t> inverted(kSize * kSize, 0);
    int y = d.offset.y;
    for (std::string_view row : d.rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The wait cursor starts at (10, 9), so its first letter goes to 9 * 32 + 10 = 298.
            // Nothing is checked here: offset and rows together must stay within 32 each way, or a
            // long row would run on into the next line.
            const auto at = static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(d.offset.x) + i;
            switch (row[i]) {
            case 'K': argb[at] = 0xFF000000; break;
            case 'W': argb[at] = 0xFFFFFFFF; break;
            case 'G': argb[at] = 0xFFA0A0A0; break;
            // The colour stays 0 for such a pixel; just the flag marks it.
            case 'I': inverted[at] = 1; break;
            default: break;
            }
        }
        ++y;
    }
    return IconImage::FromPixels(kSize, kSize, argb, inverted, cursor, d.hotSpot);
}

const Drawing kArrowDrawing{{0, 0}, {0, 0}, {
    "K...........", "KK..........", "KWK.........", "KWWK........", "KWWWK.......",
    "KWWWWK......", "KWWWWWK.....", "KWWWWWWK....", "KWWWWWWWK...", "KWWWWWWWWK..",
    "KWWWWWWWWWK.", "KWWWWWWKKKKK", "KWWWKWWK....", "KWWKKWWK....", "KWK..KWWK...",
    "KK...KWWK...", "K.....KWWK..", "......KWWK..", ".......KK...",
}};

// The hot spot counts from the picture's corner, not the drawing's: the fingertip begins in column
// 5 of the first row, and 6 + 5 = 11.
const Drawing kHandDrawing{{6, 0}, {11, 0}, {
    ".....KK.........", "....KWWK........", "....KWWK........", "....KWWK........",
    "....KWWK........", "....KWWKKK......", "....KWWKWWKKK...", "....KWWKWWKWWKK.",
    "....KWWKWWKWWKWK", ".KK.KWWKWWKWWKWK", ".KWKKWWWWWWWWKWK", ".KWWKWWWWWWWWWWK",
    "..KWWWWWWWWWWWWK", "..KWWWWWWWWWWWWK", "...KWWWWWWWWWWWK", "...KWWWWWWWWWWK.",
    "....KWWWWWWWWWK.", "....KWWWWWWWWWK.", ".....KWWWWWWWK..", ".....KWWWWWWWK..",
    ".....KKKKKKKKK..",
}};

// Eleven columns from 10 and thirteen rows from 9 put the narrow waist of the glass at (15, 15),
// the hot spot.
const Drawing kWaitDrawing{{10, 9}, {15, 15}, {
    "KKKKKKKKKKK", "KWWWWWWWWWK", ".KWWWWWWWK.", ".KWGGGGGWK.", "..KWGGGWK..", "...KWGWK...",
    "....KWK....", "...KWWWK...", "..KWWGWWK..", ".KWWGGGWWK.", ".KWGGGGGWK.", "KWWWWWWWWWK",
    "KKKKKKKKKKK",
}};

// The stem is column 3 of the drawing, so 13 + 3 = 16 is the hot spot's column.
const Drawing kIBeamDrawing{{13, 8}, {16, 16}, {
    "III.III", "...I...", "...I...", "...I...", "...I...", "...I...", "...I...", "...I...",
    "...I...", "...I...", "...I...", "...I...", "...I...", "...I...", "...I...", "III.III",
}};

// A window: a black frame, a blue caption, a white client area.
IconImage ApplicationIcon()
{
    std::vector<std::uint32_t> argb(kSize * kSize, 0);
    for (int y = 3; y <= 28; ++y)
        for (int x = 1; x <= 30; ++x) {
            const bool frame = x == 1 || x == 30 || y == 3 || y == 28;
            // The frame is chosen first, then rows 4 to 8 are caption and rows 9 to 27 client
            // area. Outside the loops' ranges the pixels stay 0, which leaves a transparent margin
            // of one column at each side and three rows above and below.
            argb[static_cast<std::size_t>(y) * kSize + x] = frame ? 0xFF000000 : y <= 8 ? 0xFF1C3C9C : 0xFFFFFFFF;
        }
    return IconImage::FromPixels(kSize, kSize, argb, {}, false, POINT{kSize / 2, kSize / 2});
}

// The names desktop cursor themes give the same shapes: the X cursor font's first, then the
// newer ones.
constexpr const char* kArrowNames[] = {"left_ptr", "default", "arrow", nullptr};
constexpr const char* kIBeamNames[] = {"xterm", "text", nullptr};
constexpr const char* kWaitNames[] = {"watch", "wait", nullptr};
constexpr const char* kHandNames[] = {"hand2", "pointer", "hand1", nullptr};

IconImage Themed(IconImage image, const char* const* names)
{
    image.themeNames = names;
    return image;
}

}  // namespace

std::optional<IconImage> StockIconImage(WORD id, bool cursor)
{
    if (!cursor) {
        if (id == kApplication) return ApplicationIcon();
        return std::nullopt;
    }
    switch (id) {
    case kArrow: return Themed(Draw(kArrowDrawing, true), kArrowNames);
    case kIBeam: return Themed(Draw(kIBeamDrawing, true), kIBeamNames);
    case kWait: return Themed(Draw(kWaitDrawing, true), kWaitNames);
    case kHand: return Themed(Draw(kHandDrawing, true), kHandNames);
    default: return std::nullopt;
    }
}

}  // namespace plat::user
