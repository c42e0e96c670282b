// Lifetime and selection rules of DCs, bitmaps and brushes.
#include "tests/platform/gdi/GdiFixture.h"

#include "platform/codecs/DecodedImage.h"
#include "platform/gdi/Canvas.h"

namespace {

using ObjectsTest = GdiTest;

// Checks who owns a GDI object at each moment, and what every call returns when a handle is
// selected, deleted, stale or of the wrong kind. Tests create DCs, bitmaps and brushes from the
// fixture's 32-bit windowDc and pass them through SelectObject, DeleteObject and DeleteDC.
// SelectObject's return value carries the old object, which has to be put back, or its DC deleted,
// before a selected bitmap can go. Later tests cover bitmap formats and size limits, injected
// faults, DC state and the Canvas behind a DC. Whatever is created must be deleted, since TearDown
// compares the counts.
TEST_F(ObjectsTest, SelectObjectHandsBackWhatWasSelectedBefore)
{
    HDC dc = CreateCompatibleDC(windowDc);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
    HBITMAP first = CreateCompatibleBitmap(windowDc, 4, 4);
    HBITMAP second = CreateCompatibleBitmap(windowDc, 4, 4);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));

    // Keep this handle: it is the bitmap the DC was created with, and selecting it again is how
    // the DC lets go of an ordinary one.
    HGDIOBJ stockBitmap = SelectObject(dc, first);
    ASSERT_NE(stockBitmap, nullptr);
    EXPECT_EQ(GetObjectType(stockBitmap), static_cast<DWORD>(OBJ_BITMAP));
    BITMAP info{};
    ASSERT_EQ(GetObjectA(stockBitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(info.bmBitsPixel, 1) << "a fresh memory DC holds a 1 x 1 monochrome bitmap";

    EXPECT_EQ(SelectObject(dc, second), first);
    EXPECT_EQ(SelectObject(dc, second), second) << "reselecting returns the bitmap itself";
    EXPECT_EQ(SelectObject(dc, stockBitmap), second);
    HDC other = CreateCompatibleDC(nullptr);
    // The first DC holds the stock bitmap again at this point, so the rule of one DC per bitmap
    // does not apply to it.
    EXPECT_EQ(SelectObject(other, stockBitmap), stockBitmap) << "every fresh DC holds the same stock bitmap";
    DeleteDC(other);

    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH)) << "a DC starts with the white brush";
    // Putting the white brush back returns the solid one, which no DC holds when it is deleted.
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);

    // Null means failure here, not an empty slot, as a DC has a bitmap and a brush from the start.
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    EXPECT_EQ(SelectObject(dc, dc), nullptr) << "a DC is not selectable";
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_TRUE(DeleteObject(second));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(ObjectsTest, SelectedBitmapIsHeldByOneDcAndCannotBeDeleted)
{
    HDC dc = CreateCompatibleDC(windowDc);
    HDC other = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDc, 8, 8);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    ASSERT_NE(previous, nullptr);

    // Each refusal must leave the first selection alone. The deselection further down proves it by
    // returning this same bitmap.
    EXPECT_EQ(SelectObject(other, bitmap), nullptr) << "a bitmap is in one DC at a time";
    EXPECT_EQ(SelectObject(windowDc, bitmap), nullptr) << "a window DC takes no bitmap";
    EXPECT_FALSE(DeleteObject(bitmap)) << "a selected bitmap cannot be deleted";
    EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP)) << "the refused delete left it alive";

    EXPECT_EQ(SelectObject(dc, previous), bitmap);
    EXPECT_NE(SelectObject(other, bitmap), nullptr) << "deselected, another DC can take it";
    // Deleting the DC that holds it frees the bitmap for deletion.
    EXPECT_TRUE(DeleteDC(other));
    // No deselection came first: the DC that held the bitmap is gone, and that alone lifts the
    // refusal seen above.
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(ObjectsTest, StaleAndWrongKindHandlesFail)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDc, 2, 2);
    HBRUSH brush = CreateSolidBrush(0);
    ASSERT_TRUE(dc && bitmap && brush);

    // Each delete function takes only its own kind of handle. A refusal leaves the object alive,
    // so the proper deletes below still succeed.
    EXPECT_FALSE(DeleteObject(dc)) << "a DC is deleted with DeleteDC";
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(bitmap)));
    EXPECT_FALSE(DeleteDC(windowDc)) << "a window DC goes back through ReleaseDC";
    EXPECT_EQ(GetObjectType(windowDc), static_cast<DWORD>(OBJ_DC));
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(bitmap), brush), nullptr);
    // For a bitmap a null buffer would ask for the size. A brush gets 0 even when the size passed
    // is that of a BITMAP.
    EXPECT_EQ(GetObjectA(brush, sizeof(BITMAP), nullptr), 0);

    ASSERT_TRUE(DeleteDC(dc));
    ASSERT_TRUE(DeleteObject(bitmap));
    ASSERT_TRUE(DeleteObject(brush));

    // From here on the variables hold handles of deleted objects. Every call must notice that and
    // return its own failure value: FALSE, null, 0 or CLR_INVALID.
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(dc), 0u);
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_EQ(SelectObject(windowDc, brush), nullptr);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), nullptr);
    EXPECT_EQ(CreateCompatibleDC(dc), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 2, 2), nullptr);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 0);
    // The stale DC is tried as the source first and then as the destination, because BitBlt has to
    // check both.
    EXPECT_FALSE(BitBlt(windowDc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, windowDc, 0, 0, SRCCOPY));
    EXPECT_FALSE(plat::gdi::DeleteWindowDc(dc));
}

TEST_F(ObjectsTest, StockAndSystemObjectsSurviveDeleteObject)
{
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
    EXPECT_EQ(GetObjectType(white), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(GetStockObject(WHITE_PEN), nullptr) << "pens are not offered";
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);

    // The call reports success yet keeps the object. The fills below prove that both brushes still
    // work.
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_TRUE(DeleteObject(face));
    RECT all{0, 0, kWindowWidth, kWindowHeight};
    EXPECT_TRUE(FillRect(windowDc, &all, static_cast<HBRUSH>(white)));
    EXPECT_TRUE(FillRect(windowDc, &all, face));
    // The button face was filled last, over the white, so its colour is the one to be read.
    EXPECT_EQ(GetPixel(windowDc, 0, 0), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ObjectsTest, CompatibleBitmapTakesTheFormatOfTheDc)
{
    HDC fresh = CreateCompatibleDC(windowDc);
    // The DC has no bitmap of its own selected yet, so it passes on the format of its 1 x 1
    // monochrome one, although it was made from a 32-bit DC.
    HBITMAP mono = CreateCompatibleBitmap(fresh, 5, 3);
    HBITMAP color = CreateCompatibleBitmap(windowDc, 5, 3);
    ASSERT_TRUE(mono && color);
    EXPECT_EQ(plat::testing::BitmapBitsPixel(mono), 1) << "a fresh memory DC lends its monochrome format";
    EXPECT_EQ(plat::testing::BitmapBitsPixel(color), 32);

    BITMAP info{};
    ASSERT_EQ(GetObjectA(mono, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 5);
    EXPECT_EQ(info.bmHeight, 3);
    // 5 pixels at one bit each need 1 byte, and padding to 16 bits makes it 2. The colour bitmap
    // below needs 5 * 4 = 20 bytes.
    EXPECT_EQ(info.bmWidthBytes, 2) << "monochrome rows are padded to 16 bits";
    EXPECT_EQ(info.bmPlanes, 1);
    ASSERT_EQ(GetObjectA(color, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmWidthBytes, 20);
    EXPECT_EQ(GetObjectA(color, 0, nullptr), static_cast<int>(sizeof info));
    EXPECT_EQ(GetObjectA(color, sizeof info - 1, &info), 0);

    // Once the DC holds a colour bitmap, what it lends is colour.
    HGDIOBJ previous = SelectObject(fresh, color);
    HBITMAP fromColorDc = CreateCompatibleBitmap(fresh, 2, 2);
    EXPECT_EQ(plat::testing::BitmapBitsPixel(fromColorDc), 32);
    auto pixels = plat::testing::ReadBitmap(fromColorDc);
    ASSERT_TRUE(pixels);
    EXPECT_TRUE(pixels->AllEqual(RGB(0, 0, 0))) << "a new bitmap is black";

    // The caps are the screen's whatever the DC holds.
    for (HDC dc : {windowDc, fresh}) {
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
        EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    }

    // The colour bitmap has to leave the DC before it can be deleted. While selected, DeleteObject
    // would refuse it.
    SelectObject(fresh, previous);
    DeleteDC(fresh);
    DeleteObject(mono);
    DeleteObject(color);
    DeleteObject(fromColorDc);
}

TEST_F(ObjectsTest, BitmapSizesOutsideTheLimitsAreRefused)
{
    // Only the pixel count is limited, not the length of a side.
    constexpr int kLongest = static_cast<int>(plat::codecs::kMaxPicturePixels);
    struct Case {
        int cx, cy;
        bool created;
    };
    // The limit itself is allowed and one pixel more is not. 65535 x 65535 is 4,294,836,225, more
    // than a 32-bit int can hold, so the product must be formed in a wider type. 8192 x 8193
    // passes the limit with two moderate sides, and a negative side is refused whatever the other
    // one is.
    const Case cases[] = {
        {1, 1, true},
        {65535, 1, true},
        {1, 65535, true},
        {kLongest, 1, true},
        {kLongest + 1, 1, false},
        {65535, 65535, false},
        {8192, 8193, false},
        {-1, 5, false},
        {5, -1, false},
    };
    for (const Case& c : cases) {
        HBITMAP bitmap = CreateCompatibleBitmap(windowDc, c.cx, c.cy);
        EXPECT_EQ(bitmap != nullptr, c.created) << c.cx << " x " << c.cy;
        if (bitmap) {
            EXPECT_TRUE(DeleteObject(bitmap));
        }
    }

    // A zero side gives the 1 x 1 monochrome bitmap, nothing to leak.
    HBITMAP empty = CreateCompatibleBitmap(windowDc, 0, 10);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(plat::testing::BitmapBitsPixel(empty), 1);
    EXPECT_TRUE(DeleteObject(empty));
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 1, 1), nullptr);
}

TEST_F(ObjectsTest, InjectedFaultsFailCreationAndLeaveNothing)
{
    // Each lambda creates one object and deletes it at once, returning false if the creation
    // failed. It captures nothing, so it converts to the plain function pointer.
    struct Case {
        const char* function;
        bool (*create)(HDC);
    };
    const Case cases[] = {
        {"CreateCompatibleDC", [](HDC w) { HDC dc = CreateCompatibleDC(w); return dc && DeleteDC(dc); }},
        {"CreateCompatibleBitmap",
         [](HDC w) { HBITMAP b = CreateCompatibleBitmap(w, 3, 3); return b && DeleteObject(b); }},
        {"CreateSolidBrush", [](HDC) { HBRUSH b = CreateSolidBrush(0); return b && DeleteObject(b); }},
    };
    for (const Case& c : cases) {
        // The two numbers let one call through and then fail one. The three calls below therefore
        // succeed, fail and succeed again, which also shows that the fault wears off.
        plat::ArmFault(c.function, 1, 1);
        EXPECT_TRUE(c.create(windowDc)) << c.function << ": the skipped call succeeds";
        EXPECT_FALSE(c.create(windowDc)) << c.function << ": the armed call fails";
        EXPECT_TRUE(c.create(windowDc)) << c.function << ": one failure only";
    }
}

TEST_F(ObjectsTest, DcStateCallsReturnThePreviousValues)
{
    // The first call of each setter reveals the default of a new DC: black text on an opaque white
    // background.
    EXPECT_EQ(SetTextColor(windowDc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(windowDc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(windowDc, RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(windowDc, 0), RGB(7, 8, 9));
    EXPECT_EQ(SetBkMode(windowDc, TRANSPARENT), OPAQUE);
    // 99 is no background mode. It returns 0 and changes nothing, as the next call still gets
    // TRANSPARENT back.
    EXPECT_EQ(SetBkMode(windowDc, 99), 0);
    EXPECT_EQ(SetBkMode(windowDc, OPAQUE), TRANSPARENT);
    EXPECT_TRUE(GdiFlush());
}

TEST_F(ObjectsTest, CanvasOfEachKindOfDc)
{
    // This DC has no bitmap selected by the test, so CanvasOf has only the stock one to go on and
    // returns nothing.
    HDC fresh = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(plat::gdi::CanvasOf(fresh)) << "the stock bitmap is nothing to draw on";
    DeleteDC(fresh);
    EXPECT_FALSE(plat::gdi::CanvasOf(nullptr));

    MemorySurface surface(windowDc, 7, 5);
    ASSERT_TRUE(surface.Ok());
    auto canvas = plat::gdi::CanvasOf(surface.dc);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->buffer->Width(), 7);
    // For a memory DC the clip is the whole bitmap, here 7 x 5.
    EXPECT_EQ(canvas->clip.right, 7);
    EXPECT_EQ(canvas->clip.bottom, 5);
    EXPECT_FALSE(canvas->monochrome);

    // A second DC on the fixture's window, with the origin and the clip both starting at (3,4).
    HDC offset = plat::gdi::CreateWindowDc(window, POINT{3, 4}, RECT{3, 4, 10, 12});
    canvas = plat::gdi::CanvasOf(offset);
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->buffer, window);
    EXPECT_EQ(canvas->origin.x, 3);
    EXPECT_EQ(canvas->origin.y, 4);
    // The clip stays in window coordinates. Relative to the origin the right edge would be 10 - 3
    // = 7.
    EXPECT_EQ(canvas->clip.right, 10);
    EXPECT_TRUE(plat::gdi::DeleteWindowDc(offset));
    // A second delete of the same handle fails instead of touching another DC.
    EXPECT_FALSE(plat::gdi::DeleteWindowDc(offset));
}

}  // namespace
