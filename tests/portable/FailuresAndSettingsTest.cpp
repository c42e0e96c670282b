// The reasons failed loads give, the guarded start, and the opt-in playback settings, on
// whichever picture service is below. The screen's side of a failed load and the stepped
// playback are in tests/animwnd.
#include "tests/portable/PortableWindow.h"

#include "tools/support/PollUntil.h"

#include <chrono>
#include <mutex>

namespace {

using namespace portable;
using fixture::kGreenIndex;
using fixture::kRedIndex;

using FailuresAndSettings = WindowTest;

TEST_F(FailuresAndSettings, FailedLoadsTellWhy)
{
    Bytes cut = SolidFrames(4, 4, 1, 10, 0);
    cut.resize(cut.size() - 4);
    const struct {
        const char* what;
        Bytes bytes;
        ULONGLONG budget;
        AnimoraLoadError reason;
    } cases[] = {
        {"text", {'t', 'e', 'x', 't'}, 0, AnimoraLoadError::NotAPicture},
        {"a GIF cut off in its only image", cut, 0, AnimoraLoadError::Truncated},
        {"frames over the budget", SolidFrames(8, 8, 2, 10, 0), 64, AnimoraLoadError::OverBudget},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CAnimoraWnd w;
        ASSERT_TRUE(w.AttachToControl(NewControl()));
        if (c.budget) w.decodedBytesBudget = c.budget;
        EXPECT_FALSE(w.LoadFromBuffer(c.bytes.data(), static_cast<DWORD>(c.bytes.size())));
        EXPECT_EQ(w.GetLastLoadError(), c.reason);
        EXPECT_FALSE(w.surfaceReady);
        ::DestroyWindow(control);
    }

    CAnimoraWnd detached;
    const Bytes two = SolidFrames(4, 4, 2, 10, 0);
    EXPECT_FALSE(detached.LoadFromBuffer(two.data(), static_cast<DWORD>(two.size())));
    EXPECT_EQ(detached.GetLastLoadError(), AnimoraLoadError::NoWindow);
    EXPECT_EQ(detached.StartAnimation(), 0);
    EXPECT_FALSE(detached.IsPlaying());
}

TEST_F(FailuresAndSettings, ACountedLoopEndsOnItsLastFrameAndTellsTheParentOnce)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    w.honourLoopCount = TRUE;
    w.notifyParent = TRUE;
    fixture::GifBuilder gif;
    gif.Screen(6, 6).GlobalTable(Colours()).Loop(1);
    gif.Frame({.delay = 2}, fixture::SolidImage(0, 0, 6, 6, kRedIndex));
    gif.Frame({.delay = 2}, fixture::SolidImage(0, 0, 6, 6, kGreenIndex));
    ASSERT_TRUE(Load(w, gif.Build()));
    EXPECT_EQ(w.StartAnimation(), 0);
    EXPECT_EQ(w.StartAnimation(), 1) << "already playing";
    ASSERT_TRUE(fixture::PollUntil([&] { return !w.IsPlaying(); }, std::chrono::seconds(10)));
    EXPECT_EQ(w.GetCurrentFrame(), 1);
    EXPECT_EQ(SurfacePixel(w, 3, 3), kGreen) << "the last frame stays";

    MSG msg;
    int ended = 0;
    const UINT message = CAnimoraWnd::LoopsEndedMessage();
    while (::PeekMessageA(&msg, host, message, message, PM_REMOVE)) {
        ++ended;
        EXPECT_EQ(reinterpret_cast<HWND>(msg.lParam), control);
    }
    EXPECT_EQ(ended, 1);
    w.StopAnimation();
}

TEST_F(FailuresAndSettings, AScaledPictureKeepsTheControlSizeAndItsOwnAspect)
{
    CAnimoraWnd w;
    ::SetWindowPos(control, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(w.AttachToControl(control));
    w.keepControlSize = TRUE;
    fixture::GifBuilder still;
    still.Screen(218, 80).GlobalTable(Colours()).Image(fixture::SolidImage(0, 0, 218, 80, kRedIndex));
    ASSERT_TRUE(Load(w, still.Build()));
    RECT r;
    ::GetWindowRect(control, &r);
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(r.bottom - r.top, 100);
    ASSERT_EQ(w.StartAnimation(), 1);
    // 100 x 37 from row 31.
    for (int x : {0, 50, 99}) {
        SCOPED_TRACE(x);
        EXPECT_NE(SurfacePixel(w, x, 30), kRed);
        EXPECT_EQ(SurfacePixel(w, x, 31), kRed);
        EXPECT_EQ(SurfacePixel(w, x, 67), kRed);
        EXPECT_NE(SurfacePixel(w, x, 68), kRed);
    }
}

}  // namespace
