// Drawing helpers of the BitBlt tests on both sides: a pattern that shows a misplaced copy,
// a solid fill, and the source and target the copies go between.
#pragma once

#include "platform/win32/win32.h"
#include "tests/platform/gdi/GdiApiFixture.h"

#include <gtest/gtest.h>

namespace patternfill {

constexpr COLORREF kUntouched = RGB(1, 2, 3);

// A different colour at each pixel, so a misplaced copy shows.
inline COLORREF Pattern(int x, int y) { return RGB(10 + x, 100 + y, 200); }

inline void PaintPattern(HDC dc, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ASSERT_EQ(SetPixel(dc, x, y, Pattern(x, y)), Pattern(x, y));
}

inline void Fill(HDC dc, int width, int height, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, width, height};
    ASSERT_TRUE(FillRect(dc, &all, brush));
    DeleteObject(brush);
}

// A source painted with the pattern and a target filled with kUntouched, both compatible with
// one DC.
struct BlitSurfaces {
    static constexpr int kSourceWidth = 8, kSourceHeight = 6;
    static constexpr int kTargetWidth = 10, kTargetHeight = 8;

    explicit BlitSurfaces(HDC compatibleWith)
        : source(compatibleWith, kSourceWidth, kSourceHeight), target(compatibleWith, kTargetWidth, kTargetHeight)
    {
    }
    // False with a failure reported when a surface could not be made.
    bool Paint()
    {
        EXPECT_TRUE(source.Ok() && target.Ok());
        if (!source.Ok() || !target.Ok()) return false;
        PaintPattern(source.dc, kSourceWidth, kSourceHeight);
        Fill(target.dc, kTargetWidth, kTargetHeight, kUntouched);
        return !::testing::Test::HasFatalFailure();
    }

    MemorySurface source;
    MemorySurface target;
};

}  // namespace patternfill
