// Plays third-party GIF suites through a real picture window and compares what it draws
// with the canvases the suites expect.
//
// The suites compose over a transparent canvas and clear to transparent; the window starts
// from its menu-colour fill and clears to its back colour (both the button-face grey here).
// An expected canvas is therefore flattened over that grey before it is compared: a
// transparent pixel of the suite is a grey pixel of the surface.
#pragma once

#include "tests/animwnd/WindowHarness.h"
#include "platform/testing/WaitObserver.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace conformance {

namespace fs = std::filesystem;
using plat::testing::PixelImage;

// The colour a transparent pixel of a suite's canvas takes on the surface.
COLORREF FlatFill();

// A raw RGBA8 canvas (rows top-down, no header) of the given size, flattened over FlatFill.
// Nothing when the file is missing or of another size.
std::optional<PixelImage> ReadRgbaCanvas(const fs::path& path, int width, int height);
// A PNG canvas of any colour type, flattened over FlatFill.
std::optional<PixelImage> ReadPngCanvas(const fs::path& path);
// A canvas of one colour.
PixelImage Uniform(int width, int height, COLORREF color);

// Same size and every pixel equal; otherwise says how many pixels differ and shows the first.
::testing::AssertionResult SameCanvas(const PixelImage& surface, const PixelImage& expected);

// What the surface shows while the animation thread is held in one wait between frames.
struct Step {
    DWORD timeoutMs = 0;
    int frame = 0;  // currentFrame during the wait
    PixelImage surface;
};

// A picture window on a control, with the wait observer holding its animation thread.
class PlaybackTest : public harness::WindowTest {
protected:
    // Loads the file's bytes through a movable block that is freed right after the load.
    BOOL LoadFile(CAnimoraWnd& w, const fs::path& path);

    // Starts a loaded multi-frame picture and lets it run one loop and the wrap: one step
    // for each frame's wait, then one for frame 0 drawn again after the wrap. Each held
    // wait is let run out by hand, however long the frame would rest in real time. Stops
    // the animation at the end. False (with a failure recorded) when the thread does not
    // reach a wait it should.
    bool PlayOneLoop(CAnimoraWnd& w, std::vector<Step>& steps);

    // Starts a loaded single picture: it is drawn once, on this thread, and no thread waits.
    void ShowSingle(CAnimoraWnd& w);

    // Destroys the windows and checks that nothing the window made is left behind.
    void ExpectAllReleased();

    plat::testing::WaitObserver waits;
};

// A test name made of the characters GoogleTest accepts.
std::string TestName(const std::string& caseName);

}  // namespace conformance
