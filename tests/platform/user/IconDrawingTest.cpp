// The system's cursors and icon, and what DrawIcon and DrawIconEx leave in a DC: masks and
// images apart and together, inverted pixels, stretching, the flicker-free brush, alpha.
#include "platform/core/FaultInjection.h"
#include "platform/user/model/IconObject.h"
#include "platform/user/model/SharedIcons.h"
#include "platform/win32/win32.h"
#include "tools/support/IconBuilder.h"
#include "tests/support/SolidSurface.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using fixture::SolidSurface;
using plat::user::IconImage;
using plat::user::IconImageOf;

// Three different channel values, so that a swap of red and blue shows up.
constexpr COLORREF kFill = RGB(40, 120, 200);

// Images keep red in the high byte and a COLORREF keeps it in the low one: 0xFF0000 becomes
// 0x0000FF. An alpha byte on top is dropped.
COLORREF ColorRefOf(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Rows follow one another from the top, so in a 32-wide image (5, 2) is element 2 * 32 + 5 = 69.
// There is no range check: x and y must lie inside the image.
std::size_t At(const IconImage& image, int x, int y)
{
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x);
}

TEST(SystemCursors, AreSharedPicturesWithTheirHotSpots)
{
    struct Case {
        const char* name;
        LPCSTR id;
        POINT hotSpot;
    } cases[] = {
        {"arrow", IDC_ARROW, {0, 0}},
        {"I-beam", IDC_IBEAM, {16, 16}},
        {"hourglass", IDC_WAIT, {15, 15}},
        {"hand", IDC_HAND, {11, 0}},
    };
    std::set<HCURSOR> handles;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HCURSOR cursor = LoadCursorA(nullptr, c.id);
        ASSERT_NE(cursor, nullptr);
        // Loading again gives the same handle and not a fresh copy, which is what makes the cursor
        // shared.
        EXPECT_EQ(LoadCursorA(nullptr, c.id), cursor);
        handles.insert(cursor);
        const auto image = IconImageOf(cursor);
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->cursor);
        EXPECT_EQ(image->width, GetSystemMetrics(SM_CXCURSOR));
        EXPECT_EQ(image->height, GetSystemMetrics(SM_CYCURSOR));
        EXPECT_EQ(image->hotSpot.x, c.hotSpot.x);
        EXPECT_EQ(image->hotSpot.y, c.hotSpot.y);
        EXPECT_TRUE(DestroyCursor(cursor));
        EXPECT_EQ(IconImageOf(cursor), image) << "a shared cursor outlives DestroyCursor";
    }
    // Had two ids been given the same handle, the set would hold fewer than four.
    EXPECT_EQ(handles.size(), 4u);
    EXPECT_EQ(IconImageOf(LoadCursorA(nullptr, IDC_ARROW))->argb[0], 0xFF000000u) << "the arrow's tip";

    HICON application = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_NE(application, nullptr);
    EXPECT_FALSE(IconImageOf(application)->cursor);
    // Both ids have the same numeric value, so a cache keyed by the id alone would hand out the
    // cursor as the icon.
    EXPECT_NE(application, LoadCursorA(nullptr, IDC_ARROW)) << "the same id, another kind";

    plat::ArmFault("LoadCursorA");
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    // Disarms the fault, so that it cannot reach a later test that loads a cursor.
    plat::ClearFaults();
}

TEST(DrawIconEx, DrawsTheMaskTheImageOrBoth)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const auto image = IconImageOf(arrow);
    ASSERT_TRUE(image);
    struct Case {
        const char* what;
        UINT flags;
    } cases[] = {{"DI_MASK", DI_MASK}, {"DI_IMAGE", DI_IMAGE}, {"DI_NORMAL", DI_NORMAL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two pixels larger than the icon, which is drawn at (1, 1), so a rim of one pixel shows
        // any drawing outside it.
        SolidSurface surface(34, 34, kFill);
        // Zero width and height without DI_DEFAULTSIZE mean the image's own size.
        ASSERT_TRUE(DrawIconEx(surface.Dc(), 1, 1, arrow, 0, 0, 0, nullptr, c.flags));
        const auto pixels = surface.Pixels();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool shows = image->andMask[At(*image, x, y)] != 0;
                const COLORREF color = ColorRefOf(image->xorImage[At(*image, x, y)]);
                // The mask is ANDed with the surface, keeping it where set and blackening it
                // elsewhere. The image is then XORed in, so over black its colour appears as it
                // is. The mask alone leaves fill or black, the image alone its plain colours.
                const COLORREF want = c.flags == DI_MASK ? (shows ? kFill : RGB(0, 0, 0))
                                      : c.flags == DI_IMAGE ? color
                                                            : (shows ? kFill : color);
                ASSERT_EQ(pixels.At(x + 1, y + 1), want) << x << ", " << y;
            }
        EXPECT_EQ(pixels.At(0, 0), kFill) << "nothing outside the icon";
        EXPECT_EQ(pixels.At(33, 33), kFill);
    }
}

TEST(DrawIconEx, StretchesFillsWithTheFlickerFreeBrushAndInverts)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const auto image = IconImageOf(arrow);
    // Half size: every other pixel of the image.
    {
        SolidSurface surface(32, 32, kFill);
        ASSERT_TRUE(DrawIconEx(surface.Dc(), 0, 0, arrow, 16, 16, 0, nullptr, DI_NORMAL));
        const auto pixels = surface.Pixels();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                COLORREF want = kFill;
                // Pixel (x, y) takes image pixel (2x, 2y), so (5, 3) comes from (10, 6). Outside
                // the 16 x 16 square the fill must remain.
                if (x < 16 && y < 16 && !image->andMask[At(*image, 2 * x, 2 * y)])
                    want = ColorRefOf(image->xorImage[At(*image, 2 * x, 2 * y)]);
                ASSERT_EQ(pixels.At(x, y), want) << x << ", " << y;
            }
    }
    // The brush fills the icon's square first, so transparent pixels show it.
    {
        SolidSurface surface(40, 40, kFill);
        HBRUSH brush = CreateSolidBrush(RGB(250, 250, 0));
        ASSERT_TRUE(DrawIconEx(surface.Dc(), 4, 4, arrow, 0, 0, 0, brush, DI_NORMAL));
        // The brush is needed only during the drawing call and still belongs to the caller.
        DeleteObject(brush);
        const auto pixels = surface.Pixels();
        // The last pixel of the icon's square is transparent in the arrow, so the brush shows
        // there, while (3, 3) lies just outside the square and keeps the fill.
        EXPECT_EQ(pixels.At(4 + 31, 4 + 31), RGB(250, 250, 0));
        EXPECT_EQ(pixels.At(4, 4), RGB(0, 0, 0)) << "the arrow's tip";
        EXPECT_EQ(pixels.At(3, 3), kFill);
    }
    // The I-beam inverts what lies beneath it.
    {
        SolidSurface surface(32, 32, kFill);
        ASSERT_TRUE(DrawIcon(surface.Dc(), 0, 0, LoadCursorA(nullptr, IDC_IBEAM)));
        const auto pixels = surface.Pixels();
        // Inverting flips each bit of the surface: RGB(40, 120, 200) becomes RGB(215, 135, 55).
        EXPECT_EQ(pixels.At(16, 16), kFill ^ 0xFFFFFFu);
        EXPECT_EQ(pixels.At(16, 15), kFill ^ 0xFFFFFFu);
        EXPECT_EQ(pixels.At(15, 16), kFill);
        EXPECT_EQ(pixels.At(0, 0), kFill);
    }
}

TEST(DrawIcon, BlendsAnImageWithAlphaAndRefusesWhatIsNoIcon)
{
    // A 2 x 1 image of 32 bits: opaque red, then green at half strength.
    fixture::IconImageSpec layout{.width = 2, .height = 1, .bitCount = 32, .argb = {0xFFFF0000, 0x8000FF00}};
    // Its address stands for the resource, and being static it stays valid and unlike any other
    // key for as long as the process runs.
    static const int key = 0;
    HICON icon = plat::user::SharedIcon({.resource = &key}, [&] {
        return IconImage::FromResource(fixture::IconDib(layout), false);
    });
    ASSERT_NE(icon, nullptr);
    SolidSurface surface(4, 4, RGB(0, 0, 200));
    ASSERT_TRUE(DrawIconEx(surface.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    const auto pixels = surface.Pixels();
    EXPECT_EQ(pixels.At(0, 0), RGB(255, 0, 0));
    // Alpha 0x80 is 128 of 255: green is 255 * 128 / 255 = 128, and the blue beneath keeps 200 *
    // 127 / 255, about 99.6, so 100.
    EXPECT_EQ(pixels.At(1, 0), RGB(0, 128, 100)) << "half of green over blue";
    EXPECT_EQ(pixels.At(2, 0), RGB(0, 0, 200));

    HICON notAnIcon = reinterpret_cast<HICON>(static_cast<std::uintptr_t>(0x4321));
    // Clears the error first, so that a value left by an earlier call cannot pass for the expected
    // one.
    SetLastError(0);
    EXPECT_FALSE(DrawIcon(surface.Dc(), 0, 0, notAnIcon));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
    // The icon is a real one here, so it is the null DC that makes the call fail.
    EXPECT_FALSE(DrawIcon(nullptr, 0, 0, icon));
    EXPECT_FALSE(DestroyCursor(notAnIcon));
}

}  // namespace
