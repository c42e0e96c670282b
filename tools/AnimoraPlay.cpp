// animora-play: plays a picture through a real CAnimoraWnd on the headless display and
// writes what the window shows after every rendered frame.
//
//     animora-play [--frames N | --loops N] INPUT OUTDIR
//
// Writes OUTDIR/frame-0001.png, frame-0002.png, ... (one file for a still picture) and
// OUTDIR/frames.txt, one line per rendered frame:
//
//     index left top width height disposal wait_ms
//
// index is the frame's place in the window's frame list and wait_ms the wait that followed
// it. The player does not wait the delays out: it takes the animation thread's clock away
// (the test platform's wait observer) and lets each wait run out as soon as the frame is
// saved, so it runs as fast as the machine allows.
#include "tools/PngWriter.h"
#include "animwnd/AnimoraWnd.h"
#include "platform/testing/GdiReadback.h"
#include "platform/testing/WaitObserver.h"
#include "tests/support/BlockWith.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char* const kUsage =
    "usage: animora-play [--frames N | --loops N] INPUT OUTDIR\n"
    "  Plays INPUT (a GIF or any picture the platform reads) in a picture window and writes\n"
    "  the window after each rendered frame as OUTDIR/frame-NNNN.png, with OUTDIR/frames.txt.\n"
    "  --frames N  stop after N rendered frames\n"
    "  --loops N   stop after N passes over the frames (default 1)\n";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "animora-play: %s\n", message.c_str());
    return 1;
}

bool ParseCount(const char* text, long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == 0 && value > 0 && value <= 1000000;
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

struct Player {
    std::string outDir;
    std::FILE* list = nullptr;
    int written = 0;

    bool SaveWindow(HWND window, int width, int height)
    {
        HDC dc = GetDC(window);
        auto image = plat::testing::ReadDc(dc);
        ReleaseDC(window, dc);
        if (!image || image->width < width || image->height < height) return false;
        // The window is the picture's size; keep exactly that.
        std::vector<COLORREF> pixels;
        pixels.reserve(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(image->At(x, y));
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%04d.png", ++written);
        return WritePng(outDir + name, width, height, pixels);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // The player writes files and shows nothing, wherever it runs.
    ::setenv("ANIMORA_DISPLAY", "headless", 1);
    long frameLimit = 0, loops = 1;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--frames" || arg == "--loops") {
            long value = 0;
            if (i + 1 >= argc || !ParseCount(argv[i + 1], value)) {
                std::fprintf(stderr, "animora-play: %s needs a positive count\n%s", arg.c_str(), kUsage);
                return 2;
            }
            (arg == "--frames" ? frameLimit : loops) = value;
            ++i;
            continue;
        }
        positional.push_back(arg);
    }
    if (positional.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string& input = positional[0];
    Player player{positional[1]};

    std::ifstream file(input, std::ios::binary);
    if (!file) return Fail("cannot read " + input + ": " + std::strerror(errno));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (mkdir(player.outDir.c_str(), 0777) != 0 && errno != EEXIST)
        return Fail("cannot make " + player.outDir + ": " + std::strerror(errno));
    player.list = std::fopen((player.outDir + "/frames.txt").c_str(), "w");
    if (!player.list) return Fail("cannot write " + player.outDir + "/frames.txt");

    CoInitialize(nullptr);
    int status = 0;
    {
        HWND host = CreateWindowExA(0, "static", "animora-play", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr,
                                    nullptr, nullptr, nullptr);
        HWND control = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 0, 0, 16, 16, host,
                                       nullptr, nullptr, nullptr);
        CAnimoraWnd window;
        window.AttachToControl(control);

        HGLOBAL block = fixture::BlockWith(bytes);
        plat::testing::WaitObserver waits;
        BOOL loaded = block ? window.LoadFromMemory(block, static_cast<DWORD>(bytes.size())) : FALSE;
        GlobalFree(block);

        if (!loaded) {
            status = Fail(window.isGif ? input + ": no frame of the GIF could be decoded"
                                       : input + ": not a picture this platform reads");
        } else {
            SetWindowPos(host, nullptr, 0, 0, window.pictureWidth, window.pictureHeight, SWP_NOMOVE | SWP_NOZORDER);
            if (!window.IsMultiFrameGif()) {
                window.StartAnimation();
                PumpMessages();
                if (!player.SaveWindow(control, window.pictureWidth, window.pictureHeight))
                    status = Fail("cannot write the frame into " + player.outDir);
                std::fprintf(player.list, "0 0 0 %d %d 0 0\n", window.pictureWidth, window.pictureHeight);
            } else {
                long total = frameLimit ? frameLimit : loops * static_cast<long>(window.frames.size());
                window.StartAnimation();
                for (long k = 0; k < total && status == 0; ++k) {
                    // The thread waits right after it has rendered a frame and invalidated.
                    auto wait = waits.WaitForWaiterOn(window.stopEvent);
                    if (!wait) {
                        status = Fail("the animation did not reach its next frame");
                        break;
                    }
                    PumpMessages();
                    const FrameEntry& e = window.frames[static_cast<std::size_t>(window.currentFrame)];
                    if (!player.SaveWindow(control, window.pictureWidth, window.pictureHeight))
                        status = Fail("cannot write the frame into " + player.outDir);
                    std::fprintf(player.list, "%d %ld %ld %ld %ld %lu %lu\n", window.currentFrame,
                                 static_cast<long>(e.left), static_cast<long>(e.top), static_cast<long>(e.width),
                                 static_cast<long>(e.height), static_cast<unsigned long>(e.disposal),
                                 static_cast<unsigned long>(wait->timeoutMs));
                    waits.ExpireWait(wait->index);
                }
                window.StopAnimation();
            }
        }
        DestroyWindow(host);
    }
    CoUninitialize();
    if (std::fclose(player.list) != 0 && status == 0) status = Fail("cannot write frames.txt");
    if (status == 0) std::printf("%d frame(s) written to %s\n", player.written, player.outDir.c_str());
    return status;
}
