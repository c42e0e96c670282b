// Lifetime and selection rules of DCs, bitmaps and brushes (both sides; ObjectInsidesTest.cpp
// has the stand-in's own limits).
#include "tests/platform/gdi/GdiApiFixture.h"

namespace {

using ObjectsTest = GdiApiTest;

TEST_F(ObjectsTest, SelectObjectHandsBackWhatWasSelectedBefore)
{
    HDC dc = CreateCompatibleDC(screen);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
    HBITMAP first = CreateCompatibleBitmap(screen, 4, 4);
    HBITMAP second = CreateCompatibleBitmap(screen, 4, 4);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));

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
    EXPECT_EQ(SelectObject(other, stockBitmap), stockBitmap) << "every fresh DC holds the same stock bitmap";
    DeleteDC(other);

    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH)) << "a DC starts with the white brush";
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);

    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    EXPECT_EQ(SelectObject(dc, dc), nullptr) << "a DC is not selectable";
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_TRUE(DeleteObject(second));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(ObjectsTest, SelectedBitmapIsHeldByOneDcAndCannotBeDeleted)
{
    HDC dc = CreateCompatibleDC(screen);
    HDC other = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    ASSERT_NE(previous, nullptr);

    EXPECT_EQ(SelectObject(other, bitmap), nullptr) << "a bitmap is in one DC at a time";
    EXPECT_EQ(SelectObject(screen, bitmap), nullptr) << "a screen DC takes no bitmap";
    EXPECT_FALSE(DeleteObject(bitmap)) << "a selected bitmap cannot be deleted";
    EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP)) << "the refused delete left it alive";

    EXPECT_EQ(SelectObject(dc, previous), bitmap);
    EXPECT_NE(SelectObject(other, bitmap), nullptr) << "deselected, another DC can take it";
    // Deleting the DC that holds it frees the bitmap for deletion.
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(ObjectsTest, StaleAndWrongKindHandlesFail)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 2);
    HBRUSH brush = CreateSolidBrush(0);
    ASSERT_TRUE(dc && bitmap && brush);

    EXPECT_FALSE(DeleteObject(dc)) << "a DC is deleted with DeleteDC";
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(bitmap)));
    EXPECT_EQ(GetObjectType(screen), static_cast<DWORD>(OBJ_DC));
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(bitmap), brush), nullptr);
    LOGBRUSH described{};
    EXPECT_EQ(GetObjectA(brush, 0, nullptr), static_cast<int>(sizeof described)) << "no buffer asks for the size";

    ASSERT_TRUE(DeleteDC(dc));
    ASSERT_TRUE(DeleteObject(bitmap));
    ASSERT_TRUE(DeleteObject(brush));

    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(dc), 0u);
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_EQ(GetObjectA(brush, 0, nullptr), 0);
    EXPECT_EQ(SelectObject(screen, brush), nullptr);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), nullptr);
    EXPECT_EQ(CreateCompatibleDC(dc), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 2, 2), nullptr);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 0);
    MemorySurface live(screen, 1, 1);
    ASSERT_TRUE(live.Ok());
    EXPECT_FALSE(BitBlt(live.dc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, live.dc, 0, 0, SRCCOPY));
}

TEST_F(ObjectsTest, StockAndSystemObjectsSurviveDeleteObject)
{
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
    EXPECT_EQ(GetObjectType(white), static_cast<DWORD>(OBJ_BRUSH));
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);

    // A brush describes itself as the LOGBRUSH it stands for.
    struct Case {
        HGDIOBJ brush;
        UINT style;
        COLORREF color;
    };
    const Case cases[] = {{white, BS_SOLID, RGB(255, 255, 255)},
                          {GetStockObject(NULL_BRUSH), BS_NULL, 0},
                          {face, BS_SOLID, GetSysColor(COLOR_BTNFACE)}};
    for (const Case& c : cases) {
        LOGBRUSH described{};
        ASSERT_EQ(GetObjectA(c.brush, sizeof described, &described), static_cast<int>(sizeof described));
        EXPECT_EQ(described.lbStyle, c.style);
        if (c.style == BS_SOLID) {
            EXPECT_EQ(described.lbColor, c.color);
        }
    }

    EXPECT_TRUE(DeleteObject(white));
    EXPECT_TRUE(DeleteObject(face));
    MemorySurface surface(screen, 3, 2);
    ASSERT_TRUE(surface.Ok());
    RECT all{0, 0, 3, 2};
    EXPECT_TRUE(FillRect(surface.dc, &all, static_cast<HBRUSH>(white)));
    EXPECT_EQ(GetPixel(surface.dc, 2, 1), RGB(255, 255, 255));
    EXPECT_TRUE(FillRect(surface.dc, &all, face));
    EXPECT_EQ(GetPixel(surface.dc, 0, 0), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ObjectsTest, CompatibleBitmapTakesTheFormatOfTheDc)
{
    HDC fresh = CreateCompatibleDC(screen);
    HBITMAP mono = CreateCompatibleBitmap(fresh, 5, 3);
    HBITMAP color = CreateCompatibleBitmap(screen, 5, 3);
    ASSERT_TRUE(mono && color);

    BITMAP info{};
    ASSERT_EQ(GetObjectA(mono, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 1) << "a fresh memory DC lends its monochrome format";
    EXPECT_EQ(info.bmWidth, 5);
    EXPECT_EQ(info.bmHeight, 3);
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
    ASSERT_EQ(GetObjectA(fromColorDc, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 32);
    HDC reader = CreateCompatibleDC(screen);
    HGDIOBJ readerPrevious = SelectObject(reader, fromColorDc);
    EXPECT_TRUE(ApiPixels(reader, 2, 2).AllEqual(RGB(0, 0, 0))) << "a new bitmap is black";
    SelectObject(reader, readerPrevious);
    DeleteDC(reader);

    // The caps are the screen's whatever the DC holds.
    for (HDC dc : {screen, fresh}) {
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
        EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    }

    SelectObject(fresh, previous);
    DeleteDC(fresh);
    DeleteObject(mono);
    DeleteObject(color);
    DeleteObject(fromColorDc);
}

TEST_F(ObjectsTest, DcStateCallsReturnThePreviousValues)
{
    HDC dc = CreateCompatibleDC(screen);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc, RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(dc, 0), RGB(7, 8, 9));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, 99), 0);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
    EXPECT_TRUE(GdiFlush());
    EXPECT_TRUE(DeleteDC(dc));
}

}  // namespace
