// surface-capture: loads each input into a picture window on a static control, plays one loop
// and records the window's surface after every frame (SurfaceRecord), one file per input.
// Built from this one source for the stand-in and for Windows, so the two platforms' picture
// services can be compared pixel for pixel (compare-surfaces).
//
//     surface-capture [--max-frames N] OUTDIR INPUT...
//
// Without --max-frames every frame of the loop is recorded, however many the file has.
// Each INPUT's record goes to OUTDIR/INPUT.surface (INPUT is best a relative path: it names
// the record on both platforms). The frames are stepped, not timed: each frame's picture is
// put behind a GatedPicture, which holds the animation thread as it starts to draw the next
// frame, when the surface shows the frame before it whole. The waits between frames are cut
// short through the window's stop event, so a loop takes as long as its drawing.
//
// The surface starts in the menu colour and clears to the button-face colour. Both are set
// here to the stand-in's values, where the platform lets a program change them, and checked.
#include "animwnd/AnimoraWnd.h"
#include "platform/win32/win32.h"
#include "tests/compare/FrameGate.h"
#include "tests/compare/GatedPicture.h"
#include "tests/compare/SurfaceRecord.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using compare::SurfaceRecord;

// The stand-in's button-face and menu colours.
constexpr COLORREF kSurfaceColour = RGB(240, 240, 240);
// However long a frame takes to draw, it is at the gate long before this.
constexpr DWORD kFrameTimeoutMs = 10000;

bool SetSurfaceColours()
{
#ifdef _WIN32
    const INT elements[] = {COLOR_MENU, COLOR_BTNFACE};
    const COLORREF values[] = {kSurfaceColour, kSurfaceColour};
    ::SetSysColors(2, elements, values);
#endif
    return ::GetSysColor(COLOR_MENU) == kSurfaceColour && ::GetSysColor(COLOR_BTNFACE) == kSurfaceColour;
}

// The surface as it is now, read through a copy of its own: the platform reads a bitmap's bits
// only while no DC holds it.
bool ReadSurface(CAnimoraWnd& w, std::vector<std::uint32_t>& pixels)
{
    const int width = w.pictureWidth, height = w.pictureHeight;
    HDC dc = nullptr;
    HBITMAP copy = nullptr;
    bool ok = false;
    {
        // Every use of the surface's DC, as the window's own paint handler does it.
        std::lock_guard<std::mutex> guard(w.surfaceLock);
        dc = ::CreateCompatibleDC(w.surfaceDc);
        copy = ::CreateCompatibleBitmap(w.surfaceDc, width, height);
        if (dc && copy) {
            HGDIOBJ previous = ::SelectObject(dc, copy);
            ok = ::BitBlt(dc, 0, 0, width, height, w.surfaceDc, 0, 0, SRCCOPY) != FALSE;
            ::SelectObject(dc, previous);
        }
    }
    if (ok) {
        BITMAPINFO info;
        std::memset(&info, 0, sizeof info);
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        pixels.assign(static_cast<std::size_t>(width) * height, 0);
        ok = ::GetDIBits(dc, copy, 0, height, pixels.data(), &info, DIB_RGB_COLORS) == height;
        // The fourth byte of a device bitmap's pixel means nothing.
        for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
    }
    if (copy) ::DeleteObject(copy);
    if (dc) ::DeleteDC(dc);
    return ok;
}

struct Capturer {
    long maxFrames = LONG_MAX;
    bool failed = false;

    void Fail(const std::string& input, const char* what)
    {
        std::fprintf(stderr, "surface-capture: %s: %s\n", input.c_str(), what);
        failed = true;
    }

    bool Capture(CAnimoraWnd& w, SurfaceRecord& record, int frame, const std::string& input)
    {
        SurfaceRecord::Capture c;
        c.frame = frame;
        if (!ReadSurface(w, c.pixels)) {
            Fail(input, "the surface could not be read");
            return false;
        }
        record.captures.push_back(std::move(c));
        return true;
    }

    // One loop of a frame list, each frame held at the gate until the one before is read.
    void PlayOneLoop(CAnimoraWnd& w, compare::FrameGate& gate, SurfaceRecord& record, const std::string& input)
    {
        for (std::size_t i = 0; i < w.frames.size(); ++i)
            if (w.frames[i].picture)
                w.frames[i].picture = new compare::GatedPicture(w.frames[i].picture, static_cast<int>(i), gate);
        // A set stop event ends every wait between frames at once; the thread still stops only
        // when it is asked to.
        ::SetEvent(w.stopEvent);
        record.started = w.StartAnimation();
        if (!w.animationThread) {
            Fail(input, "the animation thread did not start");
            return;
        }
        int previous = -1;
        for (;;) {
            int frame = 0;
            if (!gate.WaitForArrival(kFrameTimeoutMs, frame)) {
                Fail(input, "the animation thread did not come to its next frame");
                break;
            }
            if (previous >= 0) {
                if (!Capture(w, record, previous, input)) break;
                // Back at the start: the loop is done.
                if (frame <= previous || static_cast<long>(record.captures.size()) > maxFrames) break;
            }
            previous = frame;
            gate.Release();
        }
        gate.Open();
        w.StopAnimation();
    }

    void Run(const std::string& input, const fs::path& outDir)
    {
        std::ifstream file(input, std::ios::binary);
        if (!file) {
            Fail(input, "cannot be read");
            return;
        }
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

        HWND host = ::CreateWindowExA(0, "static", "surface-capture", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                      nullptr, nullptr);
        HWND control = ::CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 0, 0, 16, 16, host,
                                         nullptr, nullptr, nullptr);
        SurfaceRecord record;
        {
            // Outlives the window, whose pictures stand in front of it until the window goes.
            compare::FrameGate gate;
            CAnimoraWnd w;
            if (!control || !w.AttachToControl(control)) {
                Fail(input, "no control to attach to");
            } else {
                HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
                if (void* data = block ? ::GlobalLock(block) : nullptr) {
                    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
                    ::GlobalUnlock(block);
                    record.loaded = w.LoadFromMemory(block, static_cast<DWORD>(bytes.size())) ? 1 : 0;
                }
                if (block) ::GlobalFree(block);
                record.isGif = w.isGif ? 1 : 0;
                record.single = w.singlePicture ? 1 : 0;
                record.entries = static_cast<std::uint32_t>(w.frames.size());
                record.width = w.pictureWidth;
                record.height = w.pictureHeight;
                if (w.surfaceReady && Capture(w, record, -1, input)) {
                    if (w.IsMultiFrameGif()) {
                        PlayOneLoop(w, gate, record, input);
                    } else {
                        record.started = w.StartAnimation();
                        Capture(w, record, 0, input);
                    }
                }
            }
            if (host) ::DestroyWindow(host);
        }
        const fs::path target = outDir / (input + ".surface");
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        if (!record.Write(target)) Fail(input, "its record could not be written");
    }
};

}  // namespace

int main(int argc, char** argv)
{
    Capturer capturer;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--max-frames") == 0) {
        capturer.maxFrames = std::strtol(argv[2], nullptr, 10);
        first = 3;
    }
    if (argc - first < 2 || capturer.maxFrames <= 0) {
        std::fputs("usage: surface-capture [--max-frames N] OUTDIR INPUT...\n", stderr);
        return 2;
    }
    if (!SetSurfaceColours()) {
        std::fputs("surface-capture: the menu and button-face colours are not the stand-in's\n", stderr);
        return 1;
    }
    ::CoInitialize(nullptr);
    const fs::path outDir = argv[first];
    for (int i = first + 1; i < argc; ++i) capturer.Run(argv[i], outDir);
    ::CoUninitialize();
    return capturer.failed ? 1 : 0;
}
