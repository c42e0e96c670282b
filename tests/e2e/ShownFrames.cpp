#include "tests/e2e/ShownFrames.h"

#include "animwnd/AnimoraWnd.h"
#include "platform/testing/WaitObserver.h"

namespace e2e {

std::vector<plat::testing::PixelImage> ShownFrames(WORD gifResource)
{
    std::vector<plat::testing::PixelImage> shown;
    // The animation's clock is taken away, so each frame is read while its thread waits.
    plat::testing::WaitObserver waits;
    HWND host = CreateWindowExA(0, "static", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    if (!host) return shown;
    HWND control = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 0, 0, 16, 16, host,
                                   reinterpret_cast<HMENU>(1000), nullptr, nullptr);
    {
        CAnimoraWnd window;
        if (control && window.AttachToControl(control) &&
            window.LoadFromResource(MAKEINTRESOURCEA(gifResource), "GIF") && window.IsMultiFrameGif()) {
            window.StartAnimation();  // its result tells of single pictures only
            for (std::size_t k = 0; k < window.frames.size(); ++k) {
                if (!waits.WaitForWaitCount(k + 1)) break;
                auto image = plat::testing::ReadDc(window.surfaceDc);
                if (!image) break;
                shown.push_back(std::move(*image));
                waits.ExpireWait();
            }
            if (shown.size() != window.frames.size()) shown.clear();
        }
        // The control's end stops the animation before the window object goes.
        DestroyWindow(host);
    }
    return shown;
}

int FrameIndexOf(const std::vector<plat::testing::PixelImage>& frames, const plat::testing::PixelImage& image)
{
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].width == image.width && frames[i].height == image.height && frames[i].pixels == image.pixels)
            return static_cast<int>(i);
    return -1;
}

}  // namespace e2e
