// The arithmetic of the targets: the heap limit of a load, which inputs the render and
// stb_image comparisons judge, what each kind of input is held to, and the worst and median
// over a class.
#include "bench/TargetRules.h"

#include <gtest/gtest.h>

namespace {

using namespace bench;

BenchInput Described(std::int64_t framePixels, int width, int height, int frames = 1, std::int64_t localTables = 0)
{
    BenchInput in;
    in.framePixels = framePixels;
    in.screenWidth = width;
    in.screenHeight = height;
    in.frames = frames;
    in.localTableBytes = localTables;
    return in;
}

TEST(BenchTargetRules, PeakHeapLimitIsFramePixelsTablesFourBytesAScreenPixel64BytesAFramePlus64KiB)
{
    EXPECT_DOUBLE_EQ(PeakHeapLimit(Described(0, 0, 0, 0)), 65536);
    // 120 frames of 480 x 270 on a 480 x 270 screen, each with a local table of 256 colours.
    EXPECT_DOUBLE_EQ(PeakHeapLimit(Described(120LL * 480 * 270, 480, 270, 120, 120 * 768)),
                     120.0 * 129600 + 120 * 768 + 4.0 * 129600 + 120 * 64 + 65536);
    // A 1920 x 1080 still: the screen is counted in 64 bits of arithmetic, not int.
    EXPECT_DOUBLE_EQ(PeakHeapLimit(Described(1920LL * 1080, 1920, 1080)), 5.0 * 1920 * 1080 + 64 + 65536);
    EXPECT_DOUBLE_EQ(PeakHeapLimit(Described(0, 65535, 65535, 0)), 4.0 * 65535 * 65535 + 65536);
}

TEST(BenchTargetRules, CorpusFilesAreClassedBySizeAndBytesAPixel)
{
    struct Case {
        std::size_t bytes;
        std::int64_t framePixels;
        CorpusClass expected;
    };
    const Case cases[] = {
        {4095, 100, CorpusClass::Tiny},  // dense, but under 4 KB
        {4096, 16384, CorpusClass::PhotoLike},  // exactly 0.25 a pixel
        {4096, 16385, CorpusClass::Flat},
        {400000, 4000000, CorpusClass::Flat},
        {400000, 0, CorpusClass::Flat},  // no frame decodes: nothing says it is dense
        {10, 0, CorpusClass::Tiny},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassOf(c.bytes, c.framePixels), c.expected) << c.bytes << " / " << c.framePixels;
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
    EXPECT_DOUBLE_EQ(LoadTargetVsWuffs(CorpusClass::PhotoLike), 1.5);
    EXPECT_DOUBLE_EQ(LoadTargetVsWuffs(CorpusClass::Flat), 1.5);
    EXPECT_DOUBLE_EQ(LoadTargetVsWuffs(CorpusClass::Tiny), 1.0);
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
