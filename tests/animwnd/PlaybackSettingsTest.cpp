// The opt-in playback settings: the file's loop count, notifications to the parent, and a
// picture scaled into the control's own size. Each is off unless asked for.
#include "tests/animwnd/WindowHarness.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/WaitObserver.h"
#include "platform/testing/WindowCapture.h"

namespace {

using namespace harness;

// Frames of the given colour indices, each over the whole 20 x 10 screen, played `loops` times.
std::vector<std::uint8_t> Looping(std::uint16_t loops, std::initializer_list<std::uint8_t> colours)
{
    fixture::GifBuilder gif;
    gif.Screen(20, 10).GlobalTable(Colours()).Loop(loops);
    for (std::uint8_t c : colours) gif.Frame({.delay = 10}, SolidImage(0, 0, 20, 10, c));
    return gif.Build();
}

// The registered messages waiting in the thread's queue for the window, taken out.
struct Posted {
    std::vector<WPARAM> shown;
    int ended = 0;
};
Posted TakePosted(HWND window)
{
    Posted posted;
    MSG msg;
    const UINT shown = CAnimoraWnd::FrameShownMessage(), ended = CAnimoraWnd::LoopsEndedMessage();
    while (PeekMessageA(&msg, window, shown, shown, PM_REMOVE)) posted.shown.push_back(msg.wParam);
    while (PeekMessageA(&msg, window, ended, ended, PM_REMOVE)) ++posted.ended;
    return posted;
}

class PlaybackSettings : public WindowTest {};

TEST_F(PlaybackSettings, ACountedLoopRestsOnTheLastFrameAndSaysSoOnce)
{
    plat::testing::WaitObserver waits;
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    w.honourLoopCount = TRUE;
    w.notifyParent = TRUE;
    ASSERT_TRUE(Load(w, Looping(2, {1, 2, 3})));
    EXPECT_EQ(w.loopCount, 2u);
    EXPECT_EQ(w.GetFrameCount(), 3);
    w.StartAnimation();
    // Two plays of three frames: five waits, and the sixth frame is the last shown.
    for (int k = 0; k < 5; ++k) {
        auto wait = waits.WaitForWaiterOn(w.stopEvent);
        ASSERT_TRUE(wait) << "wait " << k;
        waits.ExpireWait(wait->index);
    }
    ASSERT_EQ(WaitForSingleObject(w.animationThread, 5000), WAIT_OBJECT_0) << "the thread ends by itself";
    EXPECT_FALSE(w.IsPlaying());
    EXPECT_EQ(waits.WaitCount(), 5u);
    EXPECT_EQ(w.GetCurrentFrame(), 2);
    EXPECT_TRUE(Surface(w).AllEqual(kBlue)) << "the last frame stays";

    const Posted posted = TakePosted(host);
    EXPECT_EQ(posted.shown, (std::vector<WPARAM>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(posted.ended, 1);

    // A new start plays the counted loops again, from the first frame.
    w.StartAnimation();
    auto wait = waits.WaitForWaiterOn(w.stopEvent);
    ASSERT_TRUE(wait);
    EXPECT_EQ(w.GetCurrentFrame(), 0);
    EXPECT_TRUE(w.IsPlaying());
    w.StopAnimation();
    EXPECT_EQ(TakePosted(host).ended, 0);
}

TEST_F(PlaybackSettings, WithoutTheSettingsTheLoopCountIsIgnoredAndNothingIsPosted)
{
    plat::testing::WaitObserver waits;
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    ASSERT_TRUE(Load(w, Looping(1, {1, 2})));
    w.StartAnimation();
    for (int k = 0; k < 7; ++k) {
        auto wait = waits.WaitForWaiterOn(w.stopEvent);
        ASSERT_TRUE(wait) << "wait " << k;
        waits.ExpireWait(wait->index);
    }
    ASSERT_TRUE(waits.WaitForWaiterOn(w.stopEvent)) << "still playing after many passes";
    EXPECT_TRUE(w.IsPlaying());
    w.StopAnimation();
    const Posted posted = TakePosted(host);
    EXPECT_TRUE(posted.shown.empty());
    EXPECT_EQ(posted.ended, 0);
}

TEST_F(PlaybackSettings, KeepingTheControlSizeDrawsThePictureScaledAndCentred)
{
    // A 218 x 80 picture in a 100 x 100 control: 100 x 37, from row 31.
    fixture::GifBuilder still;
    still.Screen(218, 80).GlobalTable(Colours()).Image(SolidImage(0, 0, 218, 80, 1));
    fixture::GifBuilder animated;
    animated.Screen(218, 80).GlobalTable(Colours());
    animated.Frame({.delay = 10}, SolidImage(0, 0, 218, 80, 1)).Frame({.delay = 10}, SolidImage(0, 0, 218, 80, 2));
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } pictures[] = {{"a still picture", still.Build()}, {"an animation", animated.Build()}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.what);
        plat::testing::WaitObserver waits;
        CAnimoraWnd w;
        SetWindowPos(control, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
        ASSERT_TRUE(w.AttachToControl(control));
        w.keepControlSize = TRUE;
        ASSERT_TRUE(Load(w, p.bytes));
        RECT r;
        GetWindowRect(control, &r);
        EXPECT_EQ(r.right - r.left, 100);
        EXPECT_EQ(r.bottom - r.top, 100);
        EXPECT_EQ(w.pictureWidth, 218) << "the picture keeps its own size";
        w.StartAnimation();
        if (w.IsMultiFrameGif()) {
            ASSERT_TRUE(waits.WaitForWaiterOn(w.stopEvent));
        }
        plat::testing::PumpMessages();

        HDC dc = GetDC(control);
        auto shown = plat::testing::ReadDc(dc);
        ReleaseDC(control, dc);
        ASSERT_TRUE(shown.has_value());
        ASSERT_EQ(shown->width, 100);
        ASSERT_EQ(shown->height, 100);
        int top = -1, bottom = -1;
        for (int y = 0; y < 100; ++y) {
            if (shown->At(50, y) != kRed) continue;
            if (top < 0) top = y;
            bottom = y + 1;
        }
        EXPECT_EQ(top, 31);
        EXPECT_EQ(bottom - top, 37);
        EXPECT_EQ(plat::testing::Crop(*shown, RECT{0, 31, 100, 68}).CountOther(kRed), 0) << "full width";
        w.StopAnimation();
    }
}

}  // namespace
