// The line a memory probe hands back: every figure survives the trip, negative ones too (a
// load may leave less in use than before it), and a failure keeps its reason.
#include "bench/MemoryFigures.h"

#include <gtest/gtest.h>

namespace {

using bench::FormatFigures;
using bench::MemoryFigures;
using bench::ParseFigures;

TEST(BenchMemoryFigures, EveryFigureSurvivesTheLine)
{
    MemoryFigures f;
    f.ok = true;
    f.frames = 120;
    f.accounted = 16'000'000'123LL;
    f.pictureBytes = 15'552'000;
    f.surfaceBytes = 518'400;
    f.heap = -4096;
    f.heapPeak = 17'000'001;
    f.windowImage = 518'400;
    f.peakRss = 17'301'504;
    f.rss = 12'288;
    const MemoryFigures g = ParseFigures(FormatFigures(f));
    EXPECT_TRUE(g.ok);
    EXPECT_EQ(g.frames, f.frames);
    EXPECT_EQ(g.accounted, f.accounted);
    EXPECT_EQ(g.pictureBytes, f.pictureBytes);
    EXPECT_EQ(g.surfaceBytes, f.surfaceBytes);
    EXPECT_EQ(g.heap, f.heap);
    EXPECT_EQ(g.heapPeak, f.heapPeak);
    EXPECT_EQ(g.windowImage, f.windowImage);
    EXPECT_EQ(g.peakRss, f.peakRss);
    EXPECT_EQ(g.rss, f.rss);
    EXPECT_EQ(g.error, "");
}

TEST(BenchMemoryFigures, AFailureKeepsItsReasonWordForWord)
{
    MemoryFigures f;
    f.error = "stb_image could not decode the file heap=5";
    const MemoryFigures g = ParseFigures(FormatFigures(f));
    EXPECT_FALSE(g.ok);
    EXPECT_EQ(g.error, f.error);
    EXPECT_EQ(g.heap, 0);  // what the reason says is no figure
    EXPECT_FALSE(ParseFigures("").ok);
}

}  // namespace
