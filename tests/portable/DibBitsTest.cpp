// GetDIBits on a bitmap compatible with the screen: how the comparison of surfaces between
// the platforms reads them, so the stand-in must give what the real one gives.
#include "tests/portable/PortableWindow.h"

#include <cstring>

namespace {

using namespace portable;

// Checks how GetDIBits turns a device bitmap into rows of bytes: row and channel order, row
// padding, the cut at the last line, and the calls that yield only a header or nothing. The
// fixture paints a 5 x 3 bitmap from this formula and the tests compare what they read with it.
// Red lies in 10 to 90, green in 100 to 160 and blue in 196 to 200, so a swapped channel, row or
// column gives a wrong colour.
COLORREF Pattern(int x, int y) { return RGB(10 + x * 20, 100 + y * 30, 200 - x); }

class DibBits : public WindowTest {
protected:
    static constexpr int kWidth = 5, kHeight = 3;

    void SetUp() override
    {
        WindowTest::SetUp();
        HDC screen = ::GetDC(control);
        dc = ::CreateCompatibleDC(screen);
        // Made from the screen's DC, because a new memory DC holds a 1 x 1 monochrome bitmap and
        // would give a monochrome one, losing the pattern's colours.
        bitmap = ::CreateCompatibleBitmap(screen, kWidth, kHeight);
        ::ReleaseDC(control, screen);
        ASSERT_NE(dc, nullptr);
        ASSERT_NE(bitmap, nullptr);
        HGDIOBJ previous = ::SelectObject(dc, bitmap);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) ::SetPixel(dc, x, y, Pattern(x, y));
        // The bitmap is read while no DC holds it, as the platform asks.
        ::SelectObject(dc, previous);
    }

    void TearDown() override
    {
        ::DeleteDC(dc);
        ::DeleteObject(bitmap);
        WindowTest::TearDown();
    }

    static BITMAPINFO Info(LONG height, WORD bits)
    {
        BITMAPINFO info;
        std::memset(&info, 0, sizeof info);
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = bits;
        info.bmiHeader.biCompression = BI_RGB;
        return info;
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
};

TEST_F(DibBits, RowsComeTopDownOrBottomUpInBlueGreenRedOrder)
{
    struct Case {
        LONG height;
        WORD bits;
        // Rows are padded to a multiple of four bytes: five pixels take 20 bytes at 32 bits, but
        // 15 at 24 bits, rounded up to 16.
        int stride;
    } cases[] = {{-kHeight, 32, kWidth * 4}, {kHeight, 32, kWidth * 4}, {-kHeight, 24, 16}, {kHeight, 24, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << ", " << c.bits << " bits");
        BITMAPINFO info = Info(c.height, c.bits);
        // 0xEE (238) lies outside the pattern's channel ranges, so a pixel byte left unwritten
        // fails the comparison.
        std::vector<BYTE> bits(static_cast<std::size_t>(c.stride) * kHeight, 0xEE);
        ASSERT_EQ(::GetDIBits(dc, bitmap, 0, kHeight, bits.data(), &info, DIB_RGB_COLORS), kHeight);
        for (int row = 0; row < kHeight; ++row) {
            // Bottom-up, buffer row 0 holds y = 3 - 1 - 0 = 2.
            const int y = c.height < 0 ? row : kHeight - 1 - row;
            for (int x = 0; x < kWidth; ++x) {
                const BYTE* p = &bits[static_cast<std::size_t>(row) * c.stride + x * (c.bits / 8)];
                EXPECT_EQ(RGB(p[2], p[1], p[0]), Pattern(x, y)) << x << ", " << y;
            }
        }
    }
}

TEST_F(DibBits, ScanLinesCountFromTheFirstRowOfTheDib)
{
    // Bottom-up: scan line 0 is the bitmap's last row.
    BITMAPINFO info = Info(kHeight, 32);
    std::vector<BYTE> bits(kWidth * 4 * 2, 0);
    ASSERT_EQ(::GetDIBits(dc, bitmap, 1, 5, bits.data(), &info, DIB_RGB_COLORS), 2) << "only the lines there are";
    EXPECT_EQ(RGB(bits[2], bits[1], bits[0]), Pattern(0, 1));
    EXPECT_EQ(RGB(bits[kWidth * 4 + 2], bits[kWidth * 4 + 1], bits[kWidth * 4]), Pattern(0, 0));
}

TEST_F(DibBits, WithoutBufferOrDepthItTellsTheBitmapsSize)
{
    // With a zero bit count and no buffer the call fills in the header alone; biSize must still be
    // set, as it tells which kind of header this is.
    BITMAPINFO info = Info(0, 0);
    info.bmiHeader.biWidth = 0;
    ASSERT_NE(::GetDIBits(dc, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(info.bmiHeader.biWidth, kWidth);
    EXPECT_EQ(info.bmiHeader.biHeight, kHeight);
    EXPECT_EQ(info.bmiHeader.biPlanes, 1);
    HDC screen = ::GetDC(control);
    EXPECT_EQ(info.bmiHeader.biBitCount, ::GetDeviceCaps(screen, BITSPIXEL)) << "the screen's depth";
    ::ReleaseDC(control, screen);
}

TEST_F(DibBits, NoBitmapOrNoHeaderGivesNothing)
{
    BITMAPINFO info = Info(-kHeight, 32);
    std::vector<BYTE> bits(kWidth * 4 * kHeight, 0);
    EXPECT_EQ(::GetDIBits(dc, nullptr, 0, kHeight, bits.data(), &info, DIB_RGB_COLORS), 0);
    // The bitmap is valid again here, so the zero header size is the only cause of failure.
    info.bmiHeader.biSize = 0;
    EXPECT_EQ(::GetDIBits(dc, bitmap, 0, kHeight, bits.data(), &info, DIB_RGB_COLORS), 0);
}

}  // namespace
