// The paint handler and the animation thread share the surface's DC. The platform does not
// serialise a DC between threads: a copy that comes while the thread is inside the DC fails
// (or, where nothing fails, copies a frame half drawn). Painted as fast as it can be while
// the animation plays, the window must show a whole frame after every paint.
#include "tests/portable/PortableWindow.h"

#include <set>

namespace {

using namespace portable;

constexpr int kWidth = 96;
constexpr int kHeight = 48;
// Drawn into the window before each paint: a copy that failed leaves it there.
constexpr COLORREF kMarker = RGB(255, 0, 255);

using PaintWhilePlaying = WindowTest;

TEST_F(PaintWhilePlaying, EveryPaintShowsAWholeFrame)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    // Disposal 2 clears each frame after its delay: a paint between that clearing and the
    // next frame would show the back colour alone, a frame left out.
    ASSERT_TRUE(Load(w, SolidFrames(kWidth, kHeight, 3, 5, 2)));
    w.StartAnimation();
    ASSERT_NE(w.animationThread, nullptr);

    const POINT samples[] = {{0, 0}, {kWidth - 1, 0}, {kWidth / 2, kHeight / 2}, {0, kHeight - 1},
                             {kWidth - 1, kHeight - 1}};
    const std::set<COLORREF> frameColours = {kRed, kGreen, kBlue};
    std::set<COLORREF> shown;
    int paints = 0;
    int bad = 0;
    // Until the thread has drawn its first frame, the surface shows its first fill.
    bool started = false;
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 1500) {
        HDC dc = ::GetDC(control);
        ASSERT_NE(dc, nullptr);
        HBRUSH marker = ::CreateSolidBrush(kMarker);
        RECT all = {0, 0, kWidth, kHeight};
        ::FillRect(dc, &all, marker);
        ::DeleteObject(marker);
        ::ReleaseDC(control, dc);

        ::InvalidateRect(control, nullptr, FALSE);
        ::UpdateWindow(control);
        ++paints;

        dc = ::GetDC(control);
        const COLORREF first = ::GetPixel(dc, samples[0].x, samples[0].y);
        bool whole = frameColours.count(first) == 1;
        for (const POINT& p : samples) whole = whole && ::GetPixel(dc, p.x, p.y) == first;
        ::ReleaseDC(control, dc);
        if (whole) {
            shown.insert(first);
            started = true;
        } else if (started && ++bad <= 5) {
            ADD_FAILURE() << "paint " << paints << " shows no whole frame: 0x" << std::hex << first;
        }
    }
    w.StopAnimation();
    EXPECT_EQ(bad, 0) << "of " << paints << " paints";
    EXPECT_EQ(shown, frameColours) << "every frame was shown in " << paints << " paints";
}

}  // namespace
