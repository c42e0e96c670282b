// animora-tour: runs the demo program on the headless display and takes it through a short
// tour as a person would, by synthetic input, writing a screenshot of each step:
//
//     animora-tour OUTDIR
//
//   OUTDIR/1-main-dialog.png   the main dialog, its banner some frames into its loop
//   OUTDIR/2-about-box.png     Enter: the About box over the main dialog, its pictures playing
//   OUTDIR/3-back.png          Esc: the About box closed, the main dialog enabled again
//
// then Esc ends the program. Prints each file it wrote and the program's exit code. The tour
// takes the animation threads' clock away (the test platform's wait observer) and moves the
// animations on frame by frame, so the screenshots do not depend on the machine's speed.
#include "platform/testing/SyntheticInput.h"
#include "platform/testing/WaitObserver.h"
#include "platform/testing/WindowCapture.h"
#include "tools/support/RunningProgram.h"
#include "tools/PngWriter.h"
#include "tools/ToolUsage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "animora-tour: %s\n", message.c_str());
    return 1;
}

// Lets every animation that waits go on by `frames` frames.
bool Advance(plat::testing::WaitObserver& waits, const fixture::RunningProgram& program, int frames)
{
    for (int i = 0; i < frames; ++i) {
        const std::size_t held = waits.HeldCount();
        if (held == 0) break;
        const std::size_t before = waits.WaitCount();
        waits.ExpireAll();
        // Each animation waits again after its next frame; one that was stopped does not.
        if (!waits.WaitForWaitCount(before + 1)) return false;
    }
    return program.Settle();
}

// The screen around the program's visible windows.
bool Screenshot(const std::string& path, std::initializer_list<HWND> windows)
{
    auto screen = plat::testing::CaptureScreen();
    if (!screen) return false;
    RECT area{screen->width, screen->height, 0, 0};
    for (HWND w : windows) {
        RECT r;
        if (!w || !GetWindowRect(w, &r)) continue;
        area = RECT{std::min(area.left, r.left), std::min(area.top, r.top), std::max(area.right, r.right),
                    std::max(area.bottom, r.bottom)};
    }
    const int margin = 16;
    area = RECT{area.left - margin, area.top - margin, area.right + margin, area.bottom + margin};
    const auto shot = plat::testing::Crop(*screen, area);
    if (!WritePng(path, shot.width, shot.height, shot.pixels)) return false;
    std::printf("%s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const tools::ToolUsage usage{
        "usage: animora-tour OUTDIR\n"
        "Takes the demo through a short tour on the headless display (the main dialog, Enter for the\n"
        "About box, Esc, Esc) and writes a screenshot of each step into OUTDIR: 1-main-dialog.png,\n"
        "2-about-box.png, 3-back.png.\n",
        1, 1};
    if (auto exitCode = tools::CheckToolArguments({argv, static_cast<std::size_t>(argc)}, usage)) return *exitCode;
    const std::string out = argv[1];
    ::mkdir(out.c_str(), 0777);
    // The tour gives its input to the headless screen and photographs it, wherever it runs.
    ::setenv("ANIMORA_DISPLAY", "headless", 1);

    plat::testing::WaitObserver waits;
    fixture::RunningProgram program;
    if (!program.Settle()) return Fail("the program did not start");
    HWND main = program.Window("ATL AnimoraDemo");
    if (!main) return Fail("no main dialog");

    if (!Advance(waits, program, 12) || !Screenshot(out + "/1-main-dialog.png", {main}))
        return Fail("cannot take the main dialog's screenshot");

    plat::testing::PressKey(VK_RETURN);
    if (!program.Settle()) return Fail("the About box did not open");
    HWND about = program.Window("About ATLAnimoraDemo");
    if (!about) return Fail("no About box after Enter");
    if (!Advance(waits, program, 3) || !Screenshot(out + "/2-about-box.png", {main, about}))
        return Fail("cannot take the About box's screenshot");

    plat::testing::PressKey(VK_ESCAPE);
    if (!Advance(waits, program, 1) || !Screenshot(out + "/3-back.png", {main}))
        return Fail("cannot take the screenshot after closing the About box");

    waits.SetAutoExpire(true);
    plat::testing::PressKey(VK_ESCAPE);
    const auto code = program.WaitForExit();
    if (!code) return Fail("the program did not end on Esc");
    std::printf("the program ended with exit code %d\n", *code);
    return *code;
}
