// Shared set-up of the GDI tests that speak only the API, and so run on both sides: the
// screen's DC to make compatible objects from, a check that every test gives back every DC,
// bitmap, brush and font it made (LiveObjects.h: on the stand-in only), and pixels read back
// through GetPixel.
#pragma once

#include "platform/win32/win32.h"
#include "tests/platform/LiveObjects.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

class GdiApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = GetDC(nullptr);
        ASSERT_NE(screen, nullptr);
    }

    void TearDown() override
    {
        if (screen) {
            EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
        }
        EXPECT_TRUE(dcs.Holds(0)) << "DCs left behind";
        EXPECT_TRUE(bitmaps.Holds(0)) << "bitmaps left behind";
        EXPECT_TRUE(brushes.Holds(0)) << "brushes left behind";
        EXPECT_TRUE(fonts.Holds(0)) << "fonts left behind";
    }

    HDC screen = nullptr;

private:
    livetest::LiveObjects dcs{livetest::Kind::DeviceContext};
    livetest::LiveObjects bitmaps{livetest::Kind::Bitmap};
    livetest::LiveObjects brushes{livetest::Kind::Brush};
    livetest::LiveObjects fonts{livetest::Kind::Font};
};

// A memory DC holding a bitmap compatible with another DC, built and torn down the way the
// product does it.
struct MemorySurface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;

    MemorySurface(HDC compatibleWith, int width, int height)
    {
        dc = CreateCompatibleDC(compatibleWith);
        bitmap = CreateCompatibleBitmap(compatibleWith, width, height);
        if (dc && bitmap) previous = SelectObject(dc, bitmap);
    }
    ~MemorySurface()
    {
        if (previous) SelectObject(dc, previous);
        if (dc) DeleteDC(dc);
        if (bitmap) DeleteObject(bitmap);
    }
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    bool Ok() const { return dc && bitmap && previous; }
};

// What a DC shows at (0, 0) .. (width, height), pixel by pixel, rows top-down.
struct ApiPixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;

    ApiPixels(HDC dc, int width, int height) : width(width), height(height)
    {
        pixels.reserve(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool AllEqual(COLORREF color) const
    {
        if (pixels.empty()) return false;
        for (COLORREF p : pixels)
            if (p != color) return false;
        return true;
    }
    int CountOther(COLORREF color) const
    {
        int count = 0;
        for (COLORREF p : pixels) count += p != color;
        return count;
    }
};
