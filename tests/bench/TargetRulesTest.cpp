// The arithmetic of the targets: the heap limit of a load, which inputs the render and
// stb_image comparisons judge, what each kind of input is held to, and the worst and median
// over a class.
#include "bench/TargetRules.h"

#include <gtest/gtest.h>

namespace {

using namespace bench;

TEST(BenchTargetRules, PeakHeapLimitIsFramePixelsPlusFourBytesAScreenPixelPlus64KiB)
{
    EXPECT_DOUBLE_EQ(PeakHeapLimit(0, 0, 0), 65536);
    // 120 frames of 480 x 270 on a 480 x 270 screen.
    EXPECT_DOUBLE_EQ(PeakHeapLimit(120LL * 480 * 270, 480, 270), 120.0 * 129600 + 4.0 * 129600 + 65536);
    // A 1920 x 1080 still: the screen is counted in 64 bits of arithmetic, not int.
    EXPECT_DOUBLE_EQ(PeakHeapLimit(1920LL * 1080, 1920, 1080), 5.0 * 1920 * 1080 + 65536);
    EXPECT_DOUBLE_EQ(PeakHeapLimit(0, 65535, 65535), 4.0 * 65535 * 65535 + 65536);
}

TEST(BenchTargetRules, RenderIsJudgedOnFramesOf64KPixelsOnAverage)
{
    EXPECT_TRUE(RenderJudged(65536, 1));
    EXPECT_FALSE(RenderJudged(65535, 1));
    EXPECT_TRUE(RenderJudged(120LL * 129600, 120));
    EXPECT_FALSE(RenderJudged(200LL * 2000, 200));  // a screencast's small updates
    EXPECT_FALSE(RenderJudged(0, 0));
}

TEST(BenchTargetRules, EachKindOfInputHasItsLoadTarget)
{
    EXPECT_DOUBLE_EQ(LoadTargetVsGiflib(InputKind::PhotoLike), 2.5);
    EXPECT_DOUBLE_EQ(LoadTargetVsGiflib(InputKind::ScreencastLike), 4.0);
    EXPECT_DOUBLE_EQ(LoadTargetVsGiflib(InputKind::Tiny), 1.5);
    EXPECT_DOUBLE_EQ(LoadTargetVsGiflib(InputKind::Other), 0);
}

TEST(BenchTargetRules, TallyNamesTheWorstAndTakesTheMedian)
{
    Tally t;
    EXPECT_FALSE(t.Any());
    EXPECT_EQ(t.Lowest().second, "");
    t.Add(3.0, "photo");
    t.Add(0.9, "pygif/depth1");
    t.Add(2.0, "banner");
    t.Add(5.0, "screencast");
    EXPECT_EQ(t.Count(), 4u);
    EXPECT_EQ(t.Lowest(), (std::pair<double, std::string>{0.9, "pygif/depth1"}));
    EXPECT_EQ(t.Highest(), (std::pair<double, std::string>{5.0, "screencast"}));
    EXPECT_DOUBLE_EQ(t.Median(), 2.5);
}

}  // namespace
