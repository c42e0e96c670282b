// BitBlt on the stand-in's own terms, Linux only: window DCs over a pixel buffer with an
// origin and a clip, the raster operations it does not draw, and its failure on demand
// (BitBltTest.cpp has what both sides share).
#include "tests/platform/gdi/GdiFixture.h"
#include "tests/platform/gdi/PatternFill.h"

#include <memory>

namespace {

using namespace patternfill;

class BitBltInsides : public GdiTest {
protected:
    static constexpr int kSourceWidth = BlitSurfaces::kSourceWidth, kSourceHeight = BlitSurfaces::kSourceHeight;
    static constexpr int kTargetWidth = BlitSurfaces::kTargetWidth, kTargetHeight = BlitSurfaces::kTargetHeight;

    void SetUp() override
    {
        GdiTest::SetUp();
        surfaces = std::make_unique<BlitSurfaces>(windowDc);
        ASSERT_TRUE(surfaces->Paint());
        source = &surfaces->source;
        target = &surfaces->target;
    }
    void TearDown() override
    {
        surfaces.reset();
        GdiTest::TearDown();
    }

    std::unique_ptr<BlitSurfaces> surfaces;
    MemorySurface* source = nullptr;
    MemorySurface* target = nullptr;
};

TEST_F(BitBltInsides, WindowDcAppliesItsOriginAndClip)
{
    // A child window at (5, 4) of its top-level window, 12 x 9, whose right part is covered.
    HDC child = plat::gdi::CreateWindowDc(window, POINT{5, 4}, RECT{5, 4, 14, 13});
    ASSERT_NE(child, nullptr);
    Fill(windowDc, kWindowWidth, kWindowHeight, kUntouched);

    ASSERT_TRUE(BitBlt(child, -1, 0, kSourceWidth, kSourceHeight, source->dc, 0, 0, SRCCOPY));
    auto pixels = plat::testing::ReadDc(windowDc);
    ASSERT_TRUE(pixels);
    for (int y = 0; y < kWindowHeight; ++y) {
        for (int x = 0; x < kWindowWidth; ++x) {
            // Child (cx, cy) = buffer (x - 5, y - 4); the copy lands at child x -1 .. 6.
            const int cx = x - 5, cy = y - 4;
            const bool inCopy = cx >= -1 && cx < kSourceWidth - 1 && cy >= 0 && cy < kSourceHeight;
            const bool inClip = x >= 5 && x < 14 && y >= 4 && y < 13;
            const COLORREF expected = inCopy && inClip ? Pattern(cx + 1, cy) : kUntouched;
            ASSERT_EQ(pixels->At(x, y), expected) << "at " << x << ", " << y;
        }
    }

    // The other way, the child's origin picks the pixels and its clip bounds them.
    constexpr COLORREF kMarker = RGB(4, 5, 6);
    Fill(target->dc, kTargetWidth, kTargetHeight, kMarker);
    ASSERT_TRUE(BitBlt(target->dc, 0, 0, kTargetWidth, kTargetHeight, child, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(target->dc, 0, 0), Pattern(1, 0));
    EXPECT_EQ(GetPixel(target->dc, 6, 5), Pattern(7, 5));
    EXPECT_EQ(GetPixel(target->dc, 8, 7), kUntouched) << "the window's own pixel, inside the clip";
    EXPECT_EQ(GetPixel(target->dc, 9, 0), kMarker) << "buffer x 14 is outside the child's clip";
    EXPECT_EQ(GetPixel(child, -1, 0), CLR_INVALID) << "left of the clip";
    EXPECT_EQ(GetPixel(child, 0, 0), Pattern(1, 0));
    EXPECT_TRUE(plat::gdi::DeleteWindowDc(child));
}

TEST_F(BitBltInsides, UndrawnOperationsAndInjectedFaultsLeaveTheTarget)
{
    EXPECT_FALSE(BitBlt(target->dc, 0, 0, 2, 2, source->dc, 0, 0, SRCPAINT)) << "not drawn here";
    EXPECT_EQ(GetPixel(target->dc, 0, 0), kUntouched);

    plat::ArmFault("BitBlt");
    EXPECT_FALSE(BitBlt(target->dc, 0, 0, 2, 2, source->dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(target->dc, 0, 0), kUntouched);
}

}  // namespace
