// A 32-bit memory DC of one colour, compatible with the screen, for tests that draw into a
// DC and read back what landed there.
#pragma once

#include "platform/testing/GdiReadback.h"
#include "platform/win32/win32.h"

namespace fixture {

class SolidSurface {
public:
    SolidSurface(int width, int height, COLORREF fill)
        : screen(GetDC(nullptr)), dc(CreateCompatibleDC(screen)), bitmap(CreateCompatibleBitmap(screen, width, height))
    {
        previous = SelectObject(dc, bitmap);
        Fill(RECT{0, 0, width, height}, fill);
    }
    ~SolidSurface()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
    SolidSurface(const SolidSurface&) = delete;
    SolidSurface& operator=(const SolidSurface&) = delete;

    HDC Dc() const { return dc; }
    bool Ok() const { return dc && bitmap && previous; }
    void Fill(RECT area, COLORREF color) const
    {
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &area, brush);
        DeleteObject(brush);
    }
    plat::testing::PixelImage Pixels() const { return plat::testing::ReadDc(dc).value_or(plat::testing::PixelImage{}); }

private:
    HDC screen;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous = nullptr;
};

}  // namespace fixture
