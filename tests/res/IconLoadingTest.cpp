// LoadIconA, LoadCursorA and DrawIcon over the program's icon and link cursor: the images
// they pick, what they look like to a display backend, what DrawIcon leaves in a DC, the
// sharing of handles, and the names that are not there.
#include "app/resource.h"
#include "platform/user/model/IconObject.h"
#include "platform/win32/win32.h"
#include "tests/support/SolidSurface.h"

#include <gtest/gtest.h>

namespace {

using plat::user::IconImage;
using plat::user::IconImageOf;

// Loads the program's icon and cursor and inspects the decoded images behind their handles, one
// 32-bit value per pixel with alpha in the top byte. The same image then serves as the expected
// result for DrawIcon: each pixel of a filled surface must be either the image's colour or the
// untouched fill. Repeated loads and destroys show that the handles are shared, and a table of
// failing lookups checks the null result together with the last error.
constexpr std::uint32_t Alpha(std::uint32_t argb) { return argb >> 24; }

// Rows are stored top to bottom without padding, so (12, 1) in a 32-wide image is element 1 * 32 +
// 12 = 44. Nothing checks the range; callers keep x and y inside the image.
std::uint32_t Argb(const IconImage& image, int x, int y)
{
    return image.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)];
}

// The two formats hold red and blue in opposite places: 0xFF102030 becomes RGB(0x10, 0x20, 0x30),
// stored as 0x00302010. Alpha is dropped, so callers test it first.
COLORREF ColorRefOf(std::uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

TEST(ProgramIcon, LoadsItsLargeImageOnceForEveryFormOfItsName)
{
    HINSTANCE module = GetModuleHandleA(nullptr);
    HICON icon = LoadIconA(module, MAKEINTRESOURCEA(IDI_APP));
    ASSERT_NE(icon, nullptr);
    // A name of # and decimal digits means the integer id, so this finds the same resource only
    // while IDI_APP is 101.
    EXPECT_EQ(LoadIconA(module, "#101"), icon) << "one resource, one shared handle";

    const auto image = IconImageOf(icon);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 32) << "the system's large icon size, not the 16 x 16 image";
    EXPECT_EQ(image->height, 32);
    EXPECT_FALSE(image->cursor);
    // An icon has no hot spot of its own in the resource, so its centre is given: 32 / 2 = 16.
    EXPECT_EQ(image->hotSpot.x, 16);
    EXPECT_EQ(image->hotSpot.y, 16);
    EXPECT_EQ(Alpha(Argb(*image, 0, 0)), 0u) << "the corners show what is beneath";
    EXPECT_EQ(Alpha(Argb(*image, 16, 16)), 255u);

    // Destroying a shared icon leaves it working, as on the platform.
    EXPECT_TRUE(DestroyIcon(icon));
    // Compared with the image fetched before the destroy, so the handle must still lead to the
    // same one.
    EXPECT_EQ(IconImageOf(icon), image);
    EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCEA(IDI_APP)), icon);
}

TEST(LinkCursor, PointsWithTheTipOfItsIndexFingerAtItsHotSpot)
{
    HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_LINK_CURSOR));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_LINK_CURSOR)), cursor);
    const auto image = IconImageOf(cursor);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->cursor);
    EXPECT_EQ(image->width, 32);
    EXPECT_EQ(image->height, 32);
    EXPECT_EQ(image->hotSpot.x, 12);
    EXPECT_EQ(image->hotSpot.y, 1);

    // The fingertip: the top of the picture, one narrow run of pixels around (12, 1).
    for (int x = 0; x < 32; ++x) EXPECT_EQ(Alpha(Argb(*image, x, 0)), 0u) << "row 0, x " << x;
    // Fully opaque black; this also proves that the run counted next has at least one pixel.
    EXPECT_EQ(Argb(*image, 12, 1), 0xFF000000u) << "the outline of the fingertip";
    int topRun = 0;
    for (int x = 0; x < 32; ++x) topRun += Alpha(Argb(*image, x, 1)) ? 1 : 0;
    EXPECT_LE(topRun, 3);
    // Transparent round the hand: the whole border, and more than half the picture.
    int transparent = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Only zero alpha counts as clear, so even a faint pixel on the border fails.
            const bool clear = Alpha(Argb(*image, x, y)) == 0;
            transparent += clear ? 1 : 0;
            if (x == 0 || y == 0 || x == 31 || y == 31) {
                EXPECT_TRUE(clear) << "border pixel " << x << ", " << y;
            }
        }
    // More than 512 of the 1024 pixels.
    EXPECT_GT(transparent, 32 * 32 / 2);
    EXPECT_TRUE(DestroyCursor(cursor));
    // A cursor loaded from a resource is shared too, so destroying it reports success and leaves
    // the image in place.
    EXPECT_TRUE(IconImageOf(cursor));
}

TEST(DrawIcon, PaintsTheOpaquePixelsAndLeavesTheMaskedOnes)
{
    HINSTANCE module = GetModuleHandleA(nullptr);
    constexpr COLORREF kFill = RGB(10, 200, 30);
    // HCURSOR and HICON are the same type in Win32, so one loop and one DrawIcon call serve both.
    for (HICON icon : {LoadIconA(module, MAKEINTRESOURCEA(IDI_APP)), LoadCursorA(module, MAKEINTRESOURCEA(IDC_LINK_CURSOR))}) {
        ASSERT_NE(icon, nullptr);
        const auto image = IconImageOf(icon);
        // Drawn at (5, 3), a 32 x 32 image covers x 5 to 36 and y 3 to 34, which leaves a margin
        // on every side to catch painting outside it.
        fixture::SolidSurface surface(40, 40, kFill);
        ASSERT_TRUE(surface.Ok());
        ASSERT_TRUE(DrawIcon(surface.Dc(), 5, 3, icon));
        const auto pixels = surface.Pixels();
        int painted = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                // Surface to image: (17, 4) is the cursor's fingertip at (12, 1).
                const int ix = x - 5, iy = y - 3;
                const bool inside = ix >= 0 && iy >= 0 && ix < 32 && iy < 32;
                // Outside the image 0 stands for a clear pixel, which expects the fill and keeps
                // Argb within its array.
                const std::uint32_t argb = inside ? Argb(*image, ix, iy) : 0;
                // Any nonzero alpha expects the plain image colour, with no blending into the
                // fill.
                const COLORREF want = Alpha(argb) ? ColorRefOf(argb) : kFill;
                painted += Alpha(argb) ? 1 : 0;
                // ASSERT ends the test at the first wrong pixel instead of reporting up to 1600 of
                // them.
                ASSERT_EQ(pixels.At(x, y), want) << (image->cursor ? "cursor" : "icon") << " at " << x << ", " << y;
            }
        // Without this, a wholly transparent image would pass the comparison with nothing drawn.
        EXPECT_GT(painted, 100);
    }
}

TEST(IconLookups, MissingNamesFailAsFindResourceDoes)
{
    HINSTANCE module = GetModuleHandleA(nullptr);
    HINSTANCE otherModule = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x10000000));
    // Icons and cursors are looked up by type as well as id, so each one's id fails as the other.
    // A null module means the system's own set, which is why IDC_ARROW fails in the program and
    // the link cursor's id fails in the system. The module that is not loaded gives the type
    // error, not the name error.
    struct Case {
        const char* what;
        bool cursor;
        HINSTANCE module;
        LPCSTR name;
        DWORD error;
    } cases[] = {
        {"an id with no icon", false, module, MAKEINTRESOURCEA(999), ERROR_RESOURCE_NAME_NOT_FOUND},
        {"a string name", false, module, "NOSUCHICON", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"the cursor's id as an icon", false, module, MAKEINTRESOURCEA(IDC_LINK_CURSOR), ERROR_RESOURCE_NAME_NOT_FOUND},
        {"the icon's id as a cursor", true, module, MAKEINTRESOURCEA(IDI_APP), ERROR_RESOURCE_NAME_NOT_FOUND},
        {"a system cursor in the program", true, module, IDC_ARROW, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"a module that is not loaded", false, otherModule, MAKEINTRESOURCEA(IDI_APP), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"a system cursor there is not", true, nullptr, MAKEINTRESOURCEA(IDC_LINK_CURSOR), ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Cleared so that an error left by the case before cannot pass for this one's.
        SetLastError(0);
        HICON got = c.cursor ? LoadCursorA(c.module, c.name) : LoadIconA(c.module, c.name);
        EXPECT_EQ(got, nullptr) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    // An arbitrary value that no load returned: unlike a shared handle, it must be refused.
    EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(static_cast<std::uintptr_t>(0x1234))));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
}

}  // namespace
