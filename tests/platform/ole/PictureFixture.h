// Shared by the picture service's tests on both sides: GIFs and BMPs to load, loading through
// a stream over a global block, rendering a whole picture, and the surfaces it lands on.
#pragma once

#include "platform/win32/win32.h"
#include "tests/platform/LiveObjects.h"
#include "tests/platform/gdi/GdiApiFixture.h"
#include "tests/support/BmpBuilder.h"
#include "tools/support/BlockWith.h"
#include "tools/support/GifBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace picturetest {

using fixture::BlockWith;

struct LoadResult {
    HRESULT hr;
    IPicture* picture;
};

inline LoadResult Load(const std::vector<std::uint8_t>& bytes, LONG size = -1)
{
    HGLOBAL block = BlockWith(bytes);
    IStream* stream = nullptr;
    EXPECT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
    IPicture* picture = reinterpret_cast<IPicture*>(0x1);
    HRESULT hr = OleLoadPicture(stream, size < 0 ? static_cast<LONG>(bytes.size()) : size, FALSE, IID_IPicture,
                                reinterpret_cast<LPVOID*>(&picture));
    stream->Release();  // frees the block: the picture must not need it
    return {hr, picture};
}

// Red, green, blue, white at indices 0 to 3.
inline std::vector<fixture::Rgb> FourColours() { return {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}; }

inline std::vector<std::uint8_t> Gif(int width, int height, std::vector<std::uint8_t> pixels,
                              std::optional<std::uint8_t> transparent = {}, int screenW = 0, int screenH = 0,
                              int left = 0, int top = 0)
{
    fixture::GifBuilder gif;
    gif.Screen(static_cast<std::uint16_t>(screenW ? screenW : width), static_cast<std::uint16_t>(screenH ? screenH : height))
        .GlobalTable(FourColours());
    fixture::ImageSpec image = fixture::SolidImage(left, top, width, height);
    image.pixels = std::move(pixels);
    gif.Frame({.transparentIndex = transparent}, image);
    return gif.Build();
}

inline std::vector<std::uint8_t> Bmp(int width, int height, COLORREF color) { return fixture::SolidBmp(width, height, color); }

// A 32-bit memory DC compatible with the screen, filled with one colour, read back through
// GetPixel.
struct SurfaceDc {
    HDC screen = GetDC(nullptr);
    MemorySurface surface;
    HDC dc;

    SurfaceDc(int w, int h, COLORREF fill) : surface(screen, w, h), dc(surface.dc)
    {
        EXPECT_TRUE(surface.Ok());
        HBRUSH brush = CreateSolidBrush(fill);
        RECT all{0, 0, w, h};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~SurfaceDc() { ReleaseDC(nullptr, screen); }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
};

inline HRESULT RenderWhole(IPicture* p, HDC dc, int x, int y, int cx, int cy)
{
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    p->get_Width(&w);
    p->get_Height(&h);
    return p->Render(dc, x, y, cx, cy, 0, h, w, -h, nullptr);
}

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kWhite = RGB(255, 255, 255), kGrey = RGB(128, 128, 128);

// Every test gives back every picture, stream and global block it made (LiveObjects.h: on the
// stand-in only).
class PictureService : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(pictures.Holds(0)) << "pictures left";
        EXPECT_TRUE(streams.Holds(0)) << "streams left";
        EXPECT_TRUE(blocks.Holds(0)) << "global blocks left";
    }

private:
    livetest::LiveObjects pictures{livetest::Kind::Picture};
    livetest::LiveObjects streams{livetest::Kind::Stream};
    livetest::LiveObjects blocks{livetest::Kind::GlobalBlock};
};

}  // namespace picturetest
