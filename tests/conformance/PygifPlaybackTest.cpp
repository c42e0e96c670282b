// Every case of the pygif suite, loaded into a real picture window and played: the surface
// after each frame against the canvas the suite composes.
//
// How the two map: this window makes one frame of every image of a multi-image file, each
// with its own wait, where the suite folds an image without a delay into the next frame it
// shows. So the suite's frame k is compared with the surface while the thread waits after
// frame shownAfter[k] of ours; the surfaces in between (images the suite never shows alone)
// have no counterpart and are not compared. Files of one image are drawn whole, once.
// Every animation loops for ever here, whatever its loop count, so one loop is played and
// then the wrap back to frame 0.
#include "tests/conformance/ConformanceKit.h"

#include "tests/support/CorpusSkip.h"
#include "tools/support/PygifSuite.h"

#include <algorithm>
#include <map>

namespace {

using namespace conformance;
namespace pygif = fixture::pygif;

// The wait of a frame without a graphic control extension: it rests until stopped.
constexpr DWORD kRest = 0xFFFFFFF6u;

enum class Plays {
    // One image: decoded whole and drawn once by StartAnimation.
    Single,
    // A frame per image, played by the animation thread.
    Animation,
    // LoadFromMemory returns 0: no picture, no surface.
    Refused,
    // Two frames counted, one decoded: loaded, but neither animated nor drawn.
    OneFrameLeft,
};

struct Expectation {
    Plays plays = Plays::Single;
    // Animation: this window's wait for each of its frames.
    std::vector<DWORD> waitsMs;
    // Animation: for each frame the suite shows, the frame of ours whose wait shows it.
    std::vector<int> shownAfter;
    // The surface is this colour all over, instead of the suite's canvas.
    std::optional<COLORREF> uniform;
    // Where this window's rules part from the suite's, and what it does instead.
    const char* difference = nullptr;
};

Expectation Animation(std::vector<DWORD> waitsMs, std::vector<int> shownAfter, const char* difference = nullptr)
{
    Expectation e;
    e.plays = Plays::Animation;
    e.waitsMs = std::move(waitsMs);
    e.shownAfter = std::move(shownAfter);
    e.difference = difference;
    return e;
}

Expectation Refused(const char* difference)
{
    Expectation e;
    e.plays = Plays::Refused;
    e.difference = difference;
    return e;
}

Expectation AllOver(COLORREF colour, const char* difference)
{
    Expectation e;
    e.uniform = colour;
    e.difference = difference;
    return e;
}

Expectation OneFrameLeft(const char* difference)
{
    Expectation e;
    e.plays = Plays::OneFrameLeft;
    e.difference = difference;
    return e;
}

const std::map<std::string, Expectation>& Expectations()
{
    const std::vector<DWORD> fourTimes500 = {500, 500, 500, 500};
    const std::vector<int> oneForOne = {0, 1, 2, 3};
    const char* restsUntilStopped =
        "no graphic control extensions: the suite animates the images anyway; here each frame rests 0xFFFFFFF6 ms, "
        "so in real time frame 0 stays until the window is stopped (the test lets each rest end by hand)";
    const char* noImage = "no image: the suite has nothing to show either; here no frame is counted and the load fails";
    const char* noImageData =
        "the trailer follows the image descriptor (and its colour table) at once, without code size or data: the "
        "image block cannot be measured inside the file, no frame is counted and the load fails; the suite shows "
        "one transparent frame";
    const char* codeTooWide = "a minimum code size of 12 or more: no code of the image fits GIF's 12 bits, the picture "
                              "service refuses the image and the load fails; the suite shows no frame either";
    static const std::map<std::string, Expectation> table = {
        // Animations whose images are the suite's frames one for one.
        {"animation", Animation(fourTimes500, oneForOne)},
        {"animation-speed", Animation({250, 500, 1000, 2000}, oneForOne)},
        {"dispose-none", Animation(fourTimes500, oneForOne)},
        {"dispose-keep", Animation(fourTimes500, oneForOne)},
        {"dispose-restore-background",
         Animation(fourTimes500, oneForOne,
                   "disposal 2 fills the frame with the back colour where the suite clears it to transparent; "
                   "flattened over that colour the two agree")},
        {"animation-zero-delays",
         Animation({100, 100, 100, 100}, oneForOne,
                   "delays of 0: the suite gives the frames no delay (it animates them only because readers commonly "
                   "do); here delays 0 to 4 wait 100 ms")},
        {"animation-no-delays", Animation({kRest, kRest, kRest, kRest}, oneForOne, restsUntilStopped)},
        {"gif87a-animation", Animation({kRest, kRest, kRest, kRest}, oneForOne, restsUntilStopped)},

        // Images that the suite folds into the frame it shows next.
        {"animation-multi-image",
         Animation({500, kRest, 500, kRest, 500, kRest, 500}, {0, 2, 4, 6},
                   "7 images, 4 frames in the suite: it folds the images without a graphic control extension into "
                   "the next frame it shows. Here each image is a frame, and one without a graphic control "
                   "extension rests 0xFFFFFFF6 ms, so in real time the animation stops at frame 1 until the window "
                   "is stopped")},
        {"animation-multi-image-explicit-zero-delay",
         Animation({500, 100, 500, 100, 500, 100, 500}, {0, 2, 4, 6},
                   "7 images, 4 frames in the suite: it folds the images of delay 0 into the next frame it shows. "
                   "Here each image is a frame, and a delay of 0 waits 100 ms")},
        {"dispose-restore-previous",
         Animation({kRest, 500, 500, 500, 500}, {1, 2, 3, 4},
                   "the first image has no graphic control extension: the suite folds it into its first frame; here "
                   "it is frame 0 and rests 0xFFFFFFF6 ms, so in real time the four disposal-3 frames never play")},
        {"images-combine",
         Animation({kRest, kRest, kRest, kRest}, {3},
                   "the suite shows the four images together as one picture; here each is a frame without a graphic "
                   "control extension, so in real time only the first shows, resting until stopped")},
        {"images-overlap",
         Animation({kRest, kRest}, {1},
                   "the suite shows the two images together as one picture; here each is a frame without a graphic "
                   "control extension, so in real time only the first shows, resting until stopped")},
        {"high-color",
         Animation({kRest, kRest, kRest, kRest}, {3},
                   "the suite shows the four quarter images together as one picture; here each is a frame without a "
                   "graphic control extension, so in real time only the first quarter shows, resting until stopped")},

        // Files that do not load.
        {"no-data", Refused("no image: the suite shows one transparent frame; here no frame is counted, the load "
                            "fails and the control stays empty")},
        {"zero-width", Refused(noImage)},
        {"zero-height", Refused(noImage)},
        {"zero-size", Refused(noImage)},
        {"max-size", Refused(noImage)},
        {"image-zero-width", Refused(noImageData)},
        {"image-zero-height", Refused(noImageData)},
        {"image-zero-size", Refused(noImageData)},
        {"unknown-extension",
         Refused("an extension of unknown label (0x2A) before the image stops the block walk: no frame is counted "
                 "and the load fails; the suite passes over it and shows the white dot")},

        // Damaged image data: the picture service keeps what decoded before the damage.
        {"invalid-code",
         AllOver(FlatFill(), "the suite shows no frame (a decode error); here the pixels before the bad code stand, "
                             "which is none of them, so the picture loads and the surface keeps its fill")},
        {"overflow-codes", Refused(codeTooWide)},
        {"overflow-codes-max", Refused(codeTooWide)},
        {"invalid-colors",
         AllOver(RGB(0, 0, 0), "an index past the colour table draws black here; the suite shows no frame")},

        {"plain-text",
         OneFrameLeft("the plain text extension is a frame of its own here, but its stream holds no image and the "
                      "picture service refuses it; of the two frames only the image decodes, and a list of one "
                      "frame is neither animated nor drawn, so the surface keeps its fill. The suite shows nothing "
                      "for this file either")},
    };
    return table;
}

// The wait that a delay in hundredths of a second gives.
DWORD WaitFor(unsigned delay) { return delay < 5 ? 100u : delay * 10u; }

class PygifPlayback : public PlaybackTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_CORPUS(pygif::kSuite);
        PlaybackTest::SetUp();
        name = GetParam();
        conf = pygif::ReadConf(name);
        ASSERT_TRUE(conf.count("config")) << name;
        const auto found = Expectations().find(name);
        if (found != Expectations().end()) expect = found->second;
        if (expect.difference) RecordProperty("difference", expect.difference);
        width = std::stoi(conf["config"]["width"]);
        height = std::stoi(conf["config"]["height"]);
        shown = pygif::SplitList(conf["config"]["frames"]);
    }

    // The suite's canvas for its frame `frame`, flattened over the fill.
    PixelImage SuiteCanvas(const std::string& frame)
    {
        auto canvas = ReadRgbaCanvas(pygif::Folder() / conf[frame]["pixels"], width, height);
        EXPECT_TRUE(canvas) << conf[frame]["pixels"];
        return canvas ? *canvas : PixelImage{};
    }

    std::string name;
    pygif::Conf conf;
    Expectation expect;
    int width = 0;
    int height = 0;
    std::vector<std::string> shown;
};

TEST_P(PygifPlayback, SurfaceShowsTheSuitesCanvases)
{
    SCOPED_TRACE(expect.difference ? expect.difference : "as the suite composes it");
    {
        CAnimoraWnd w;
        const BOOL loaded = LoadFile(w, pygif::Folder() / conf["config"]["input"]);

        if (expect.plays == Plays::Refused) {
            EXPECT_FALSE(loaded);
            EXPECT_FALSE(w.surfaceReady);
            EXPECT_EQ(w.surfaceDc, nullptr);
            EXPECT_EQ(w.singlePicture, nullptr);
            EXPECT_TRUE(w.frames.empty());
            EXPECT_EQ(w.StartAnimation(), 0);
            EXPECT_EQ(waits.WaitCount(), 0u);
        } else {
            ASSERT_TRUE(loaded);
            EXPECT_EQ(w.pictureWidth, width);
            EXPECT_EQ(w.pictureHeight, height);
            EXPECT_EQ(w.backColor, FlatFill());
        }

        if (expect.plays == Plays::Single) {
            EXPECT_TRUE(w.frames.empty());
            ShowSingle(w);
            if (expect.uniform) {
                EXPECT_TRUE(SameCanvas(Surface(w), Uniform(width, height, *expect.uniform)));
            } else {
                ASSERT_EQ(shown.size(), 1u) << "one image, one canvas";
                EXPECT_TRUE(SameCanvas(Surface(w), SuiteCanvas(shown[0])));
            }
        }

        if (expect.plays == Plays::OneFrameLeft) {
            EXPECT_EQ(w.frames.size(), 1u);
            EXPECT_EQ(w.singlePicture, nullptr);
            EXPECT_EQ(w.IsMultiFrameGif(), 0);
            EXPECT_EQ(w.StartAnimation(), 0);
            EXPECT_EQ(w.animationThread, nullptr);
            EXPECT_TRUE(SameCanvas(Surface(w), Uniform(width, height, FlatFill())));
        }

        if (expect.plays == Plays::Animation) {
            ASSERT_EQ(w.IsMultiFrameGif(), 1);
            ASSERT_EQ(w.frames.size(), expect.waitsMs.size()) << "one frame for every image";
            ASSERT_EQ(shown.size(), expect.shownAfter.size());
            std::vector<Step> steps;
            ASSERT_TRUE(PlayOneLoop(w, steps));
            const std::size_t frameCount = w.frames.size();
            for (std::size_t i = 0; i < frameCount; ++i) {
                EXPECT_EQ(steps[i].frame, static_cast<int>(i));
                EXPECT_EQ(steps[i].timeoutMs, expect.waitsMs[i]) << "wait of frame " << i;
            }
            for (std::size_t k = 0; k < shown.size(); ++k) {
                SCOPED_TRACE(shown[k] + " is our frame " + std::to_string(expect.shownAfter[k]));
                const Step& step = steps[static_cast<std::size_t>(expect.shownAfter[k])];
                EXPECT_TRUE(SameCanvas(step.surface, SuiteCanvas(shown[k])));
                // The suite's delay belongs to the image that ends its frame.
                if (conf[shown[k]].count("delay")) {
                    EXPECT_EQ(step.timeoutMs, WaitFor(static_cast<unsigned>(std::stoul(conf[shown[k]]["delay"]))));
                }
            }
            // The file loops for ever here, whatever its loop count says: after the wrap the
            // picture area starts again from the back colour, as at the first frame.
            const Step& wrapped = steps[frameCount];
            EXPECT_EQ(wrapped.frame, 0);
            EXPECT_EQ(wrapped.timeoutMs, expect.waitsMs[0]);
            EXPECT_TRUE(SameCanvas(wrapped.surface, steps[0].surface)) << "frame 0 after the wrap";
        }
    }
    ExpectAllReleased();
}

INSTANTIATE_TEST_SUITE_P(Pygif, PygifPlayback, ::testing::ValuesIn(pygif::CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return TestName(info.param); });

TEST(PygifCases, TheTableNamesOnlyCasesOfTheSuite)
{
    SKIP_WITHOUT_CORPUS(pygif::kSuite);
    const std::vector<std::string> cases = pygif::CaseNames();
    EXPECT_EQ(cases.size(), 84u);
    for (const auto& [name, expectation] : Expectations()) {
        EXPECT_NE(std::find(cases.begin(), cases.end(), name), cases.end()) << name;
        if (expectation.plays == Plays::Animation) {
            EXPECT_FALSE(expectation.shownAfter.empty()) << name;
        }
    }
}

TEST(FlatFill, IsTheColourTheSurfaceStartsInAndClearsTo)
{
    // Flattening a transparent canvas over one colour holds only while the first fill (the
    // menu colour) and the back colour (the button face) are that same colour.
    EXPECT_EQ(GetSysColor(COLOR_MENU), FlatFill());
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), FlatFill());
}

}  // namespace
