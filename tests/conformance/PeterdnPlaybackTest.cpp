// The animations of the peterdn suite played through a real picture window: the surface
// during each frame's wait against the suite's full canvas after that frame. Every image of
// these files has a graphic control extension and a delay, so the suite's frames and this
// window's frames are the same, one for one.
#include "tests/conformance/ConformanceKit.h"

#include "tools/support/Corpus.h"
#include "tests/support/CorpusSkip.h"

namespace {

using namespace conformance;
using fixture::Corpus;

constexpr const char* kSuiteName = "peterdn-gif-test-suite";
const fs::path kSuite = Corpus::Suite(kSuiteName);

struct Case {
    const char* name;
    // This window's wait for each frame; empty for a still picture.
    std::vector<DWORD> waitsMs;
    // Where this window's rules part from the suite's, and what it does instead.
    const char* difference = nullptr;
};

const std::vector<DWORD> kSecondEach = {1000, 1000, 1000, 1000};

const Case kCases[] = {
    {"static_nontransparent", {}},
    {"static_transparent", {}},
    {"animated_loop", kSecondEach},
    {"animated_loop_interlaced", kSecondEach},
    {"animated_loop_variable_delay", {1000, 1000, 100, 1000}},
    {"animated_noloop", kSecondEach,
     "the file has no loop extension and the suite plays it once; here every animation loops for ever, so frame 0 "
     "follows the last frame after the wrap"},
    {"animated_transparent_loop", kSecondEach,
     "disposal 2 fills the frame with the back colour where the suite clears it to transparent; flattened over "
     "that colour the two agree"},
    {"animated_transparent_frame_norestore_loop", kSecondEach},
    {"animated_transparent_frame_restorebackground_loop", kSecondEach,
     "disposal 2 fills the frame with the back colour where the suite clears it to transparent; flattened over "
     "that colour the two agree"},
    {"animated_transparent_frame_restoreprev_loop", kSecondEach},
    {"animated_transparent_restoreprev_loop", kSecondEach},
    {"animated_transparent_firstframerestoreprev_loop", kSecondEach,
     "disposal 3 on the first frame puts back the surface's first fill, where the suite goes back to a transparent "
     "canvas; flattened the two agree"},
    {"animated_transparent_loop_frames_out_of_bounds", kSecondEach,
     "frame 0 lies wholly and frame 3 partly outside the logical screen: the surface has the logical screen's "
     "size and drawing is clipped to it, as the suite's canvases are"},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PeterdnPlayback : public PlaybackTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PeterdnPlayback, SurfaceShowsTheSuitesCanvases)
{
    SKIP_WITHOUT_CORPUS(kSuiteName);
    const Case& c = GetParam();
    if (c.difference) RecordProperty("difference", c.difference);
    SCOPED_TRACE(c.difference ? c.difference : "as the suite composes it");
    {
        CAnimoraWnd w;
        ASSERT_TRUE(LoadFile(w, kSuite / (std::string(c.name) + ".gif")));
        EXPECT_EQ(w.pictureWidth, 100);
        EXPECT_EQ(w.pictureHeight, 100);

        if (c.waitsMs.empty()) {
            ShowSingle(w);
            auto canvas = ReadPngCanvas(kSuite / "frames" / (std::string(c.name) + ".png"));
            ASSERT_TRUE(canvas);
            EXPECT_TRUE(SameCanvas(Surface(w), *canvas));
        } else {
            ASSERT_EQ(w.frames.size(), c.waitsMs.size());
            std::vector<Step> steps;
            ASSERT_TRUE(PlayOneLoop(w, steps));
            std::vector<PixelImage> canvases;
            for (std::size_t i = 0; i < c.waitsMs.size(); ++i) {
                SCOPED_TRACE("frame " + std::to_string(i));
                const std::string file = std::string(c.name) + "-" + std::to_string(i) + ".png";
                auto canvas = ReadPngCanvas(kSuite / "frames" / file);
                ASSERT_TRUE(canvas);
                canvases.push_back(*canvas);
                EXPECT_EQ(steps[i].frame, static_cast<int>(i));
                EXPECT_EQ(steps[i].timeoutMs, c.waitsMs[i]);
                EXPECT_TRUE(SameCanvas(steps[i].surface, *canvas));
            }
            // After the last frame the picture area is filled with the back colour, so the
            // second loop starts from the same canvas as the first.
            const Step& wrapped = steps[c.waitsMs.size()];
            EXPECT_EQ(wrapped.frame, 0);
            EXPECT_EQ(wrapped.timeoutMs, c.waitsMs[0]);
            EXPECT_TRUE(SameCanvas(wrapped.surface, canvases[0])) << "frame 0 after the wrap";
        }
    }
    ExpectAllReleased();
}

INSTANTIATE_TEST_SUITE_P(Peterdn, PeterdnPlayback, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return TestName(info.param.name); });

TEST(PeterdnCases, TheTableHoldsEveryFileOfTheSuite)
{
    SKIP_WITHOUT_CORPUS(kSuiteName);
    std::size_t files = 0;
    for (const fs::path& path : Corpus::Files(kSuite, ".gif")) {
        ++files;
        const std::string stem = path.stem().string();
        EXPECT_TRUE(std::any_of(std::begin(kCases), std::end(kCases), [&](const Case& c) { return stem == c.name; }))
            << stem;
    }
    EXPECT_EQ(files, std::size(kCases));
}

}  // namespace
