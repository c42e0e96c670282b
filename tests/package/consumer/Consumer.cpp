// Puts a CAnimoraWnd on a control and plays a two-frame GIF, as a program that found the
// package would, and looks at the control on the headless display through the package's test
// hooks. Exits 0 when the window loaded both frames, started playing and shows one of them.
#include "animwnd/AnimoraWnd.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/WindowCapture.h"

#include <cstdio>
#include <cstring>

namespace {

// 2 x 1 pixels, a red and a blue entry, two frames of 100 ms: both pixels red, then blue.
const BYTE kTwoFrames[] = {
    'G', 'I', 'F', '8', '9', 'a',
    0x02, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,         // screen 2 x 1, global table of 2 entries
    0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF,               // red, blue
    0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00,   // graphic control: 10 hundredths
    0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00,
    0x02, 0x02, 0x04, 0x0A, 0x00,                     // codes clear, 0, 0, end (3 bits each)
    0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00,
    0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00,
    0x02, 0x02, 0x4C, 0x0A, 0x00,                     // codes clear, 1, 1, end
    0x3B,
};

int Fail(const char* what)
{
    std::fprintf(stderr, "consumer: %s\n", what);
    return 1;
}

}  // namespace

int main()
{
    HWND host = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                                nullptr);
    HWND control = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, 10, 10, 40, 20, host, nullptr, nullptr,
                                   nullptr);
    if (!host || !control) return Fail("cannot create the windows");

    int result = 0;
    {
        CAnimoraWnd picture;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof kTwoFrames);
        if (!block) return Fail("no memory");
        std::memcpy(GlobalLock(block), kTwoFrames, sizeof kTwoFrames);
        GlobalUnlock(block);

        if (!picture.AttachToControl(control)) {
            result = Fail("AttachToControl failed");
        } else if (!picture.LoadFromMemory(block, sizeof kTwoFrames) || picture.frames.size() != 2) {
            result = Fail("the GIF did not load as two frames");
        } else if (picture.StartAnimation(); !picture.animationThread) {
            // A GIF of several frames plays on a thread of its own.
            result = Fail("the animation did not start");
        } else if (plat::testing::PumpMessages(host); [&] {
                       // The control shows the picture, both pixels red or both blue.
                       auto shown = plat::testing::WindowPixels(control);
                       return !shown || !(shown->AllEqual(RGB(255, 0, 0)) || shown->AllEqual(RGB(0, 0, 255)));
                   }()) {
            result = Fail("the control shows neither frame");
        } else {
            std::printf("consumer: %zu frames of %d x %d playing\n", picture.frames.size(), picture.pictureWidth,
                        picture.pictureHeight);
        }
        GlobalFree(block);
        DestroyWindow(host);  // the control's WM_DESTROY stops the animation
    }
    return result;
}
