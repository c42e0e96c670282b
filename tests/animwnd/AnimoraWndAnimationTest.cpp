// The animation thread, driven frame by frame: the wait observer holds the thread in each
// wait between frames, so the surface can be compared pixel for pixel at every step and no
// test waits out a real delay.
#include "tests/animwnd/WindowHarness.h"
#include "platform/testing/WaitObserver.h"

#include <functional>

namespace {

using namespace harness;
using plat::testing::WaitObserver;

constexpr COLORREF kBackColor = RGB(1, 2, 3);

class AnimationTest : public WindowTest {
protected:
    // Starts the animation and holds it at its first wait.
    void Play(CAnimoraWnd& w, const std::vector<std::uint8_t>& gif)
    {
        ASSERT_TRUE(w.AttachToControl(control));
        ASSERT_TRUE(Load(w, gif));
        ASSERT_EQ(w.IsMultiFrameGif(), 1);
        // The button-face and menu colours are alike here; a back colour of its own tells a
        // fill from the surface's first colour.
        w.backColor = kBackColor;
        std::size_t count = waits.WaitCount();
        EXPECT_EQ(w.StartAnimation(), 0) << "the multi-frame path reports 0 while it plays";
        ASSERT_NE(w.animationThread, nullptr);
        ASSERT_TRUE(waits.WaitForWaitCount(count + 1));
    }

    // Lets the held wait run out and holds the thread at its next one.
    void Next()
    {
        std::size_t count = waits.WaitCount();
        ASSERT_TRUE(waits.ExpireWait());
        ASSERT_TRUE(waits.WaitForWaitCount(count + 1));
    }

    // The surface as rows of characters: '.' back colour, ',' the surface's first fill (the
    // menu colour), 'r' red, 'g' green, 'b' blue,
    // 'y' yellow, 'm' magenta, 'w' white, '?' anything else.
    std::vector<std::string> Picture(const CAnimoraWnd& w)
    {
        auto s = Surface(w);
        std::vector<std::string> rows;
        for (int y = 0; y < s.height; ++y) {
            std::string row;
            for (int x = 0; x < s.width; ++x) {
                COLORREF c = s.At(x, y);
                row += c == w.backColor                ? '.'
                       : c == GetSysColor(COLOR_MENU) ? ','
                       : c == kRed                    ? 'r'
                       : c == kGreen                  ? 'g'
                       : c == kBlue                   ? 'b'
                       : c == kYellow                 ? 'y'
                       : c == kMagenta                ? 'm'
                       : c == kWhite                  ? 'w'
                                                      : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    WaitObserver waits;
};

fixture::GifBuilder Screen(int width, int height)
{
    fixture::GifBuilder gif;
    gif.Screen(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)).GlobalTable(Colours()).Loop(0);
    return gif;
}

TEST_F(AnimationTest, DisposalsZeroOneAndFourToSevenLeaveTheFrameInPlace)
{
    for (int disposal : {0, 1, 4, 5, 6, 7}) {
        SCOPED_TRACE(disposal);
        CAnimoraWnd w;
        auto gif = Screen(4, 2);
        gif.Frame({.disposal = disposal, .delay = 10}, SolidImage(0, 0, 4, 2, 1));
        gif.Frame({.disposal = disposal, .delay = 10}, SolidImage(1, 0, 2, 1, 3));
        Play(w, gif.Build());
        Next();
        EXPECT_EQ(Picture(w), (std::vector<std::string>{"rbbr", "rrrr"}));
        w.StopAnimation();
        DestroyWindow(control);
        control = CreateWindowExA(0, "static", "", WS_CHILD | SS_BLACKRECT, 0, 0, 5, 5, host, nullptr, nullptr,
                                  nullptr);
    }
}

TEST_F(AnimationTest, DisposalTwoFillsTheFrameWithTheBackColourAfterItsDelay)
{
    CAnimoraWnd w;
    auto gif = Screen(4, 2);
    gif.Frame({.disposal = 0, .delay = 10}, SolidImage(0, 0, 4, 2, 1));
    gif.Frame({.disposal = 2, .delay = 10}, SolidImage(1, 0, 2, 2, 3));
    gif.Frame({.disposal = 0, .delay = 10}, SolidImage(3, 1, 1, 1, 2));
    Play(w, gif.Build());
    Next();
    EXPECT_EQ(Picture(w), (std::vector<std::string>{"rbbr", "rbbr"})) << "drawn, not yet disposed";
    Next();
    EXPECT_EQ(Picture(w), (std::vector<std::string>{"r..r", "r..g"}));
}

TEST_F(AnimationTest, DisposalThreePutsBackExactlyWhatWasThere)
{
    CAnimoraWnd w;
    auto gif = Screen(5, 2);
    // A red and yellow background, then a frame with a transparent hole, then another frame.
    gif.Frame({.disposal = 0, .delay = 10}, fixture::ImageSpec{.width = 5, .height = 2,
                                                             .pixels = {1, 6, 1, 6, 1, 6, 1, 6, 1, 6}});
    gif.Frame({.disposal = 3, .delay = 10, .transparentIndex = 0},
              fixture::ImageSpec{.left = 1, .width = 3, .height = 2, .pixels = {3, 0, 3, 3, 3, 3}});
    gif.Frame({.disposal = 0, .delay = 10}, SolidImage(4, 0, 1, 1, 7));
    Play(w, gif.Build());
    Next();
    EXPECT_EQ(Picture(w), (std::vector<std::string>{"rbrbr", "ybbby"}));
    EXPECT_NE(w.restoreDc, nullptr) << "the save area lives while the frame shows";
    Next();
    EXPECT_EQ(Picture(w), (std::vector<std::string>{"ryrym", "yryry"}));
    EXPECT_EQ(w.restoreDc, nullptr);
    EXPECT_EQ(w.restoreBitmap, nullptr);
}

TEST_F(AnimationTest, TheWrapFillsThePictureAreaBeforeFrameZero)
{
    CAnimoraWnd w;
    auto gif = Screen(4, 2);
    gif.Frame({.disposal = 0, .delay = 10}, SolidImage(0, 0, 2, 1, 1));
    gif.Frame({.disposal = 0, .delay = 10}, SolidImage(2, 1, 2, 1, 3));
    Play(w, gif.Build());
    Next();
    EXPECT_EQ(Picture(w), (std::vector<std::string>{"rr,,", ",,bb"}));
    Next();
    EXPECT_EQ(w.currentFrame, 0);
    EXPECT_EQ(Picture(w), (std::vector<std::string>{"rr..", "...."})) << "frame 1 cleared by the wrap";
    EXPECT_EQ(waits.Waits().size(), 3u) << "frame 0 follows the wrap without a wait of its own";
}

TEST_F(AnimationTest, ThePendingDisposalRunsBeforeTheFirstFrameAndOnARestart)
{
    CAnimoraWnd w;
    auto gif = Screen(3, 1);
    gif.Frame({.disposal = 2, .delay = 10, .transparentIndex = 0},
              fixture::ImageSpec{.width = 3, .height = 1, .pixels = {1, 0, 1}});
    gif.Frame({.disposal = 3, .delay = 10, .transparentIndex = 0},
              fixture::ImageSpec{.width = 3, .height = 1, .pixels = {0, 3, 0}});
    ASSERT_TRUE(w.AttachToControl(control));
    ASSERT_TRUE(Load(w, gif.Build()));
    // A back colour unlike the surface's first fill shows where the pending fill went.
    w.backColor = kBackColor;
    w.StartAnimation();
    ASSERT_TRUE(waits.WaitForWaitCount(1));
    EXPECT_EQ(Picture(w), (std::vector<std::string>{"r.r"}));

    // Stopped in the wait of a frame with disposal 3; the surface is changed behind its back.
    Next();
    EXPECT_EQ(Picture(w), (std::vector<std::string>{".b."}));
    w.StopAnimation();
    EXPECT_EQ(w.currentFrame, 1);
    ASSERT_NE(w.restoreDc, nullptr) << "the save area outlives the stop";
    HBRUSH yellow = CreateSolidBrush(kYellow);
    RECT all = {0, 0, 3, 1};
    FillRect(w.surfaceDc, &all, yellow);
    DeleteObject(yellow);

    // Restarting puts the saved area back first, then draws the same frame again over it.
    w.StartAnimation();
    ASSERT_TRUE(waits.WaitForWaitCount(3));
    EXPECT_EQ(w.currentFrame, 1);
    EXPECT_EQ(Picture(w), (std::vector<std::string>{".b."})) << "the yellow was under the saved area";
    EXPECT_EQ(waits.Waits().back().timeoutMs, 100u);
}

TEST_F(AnimationTest, WaitsFollowTheDelays)
{
    // Delay in hundredths of a second, and the wait in ms it must give.
    struct Row {
        std::optional<std::uint16_t> delay;  // none: no graphic control extension
        DWORD wait;
    } table[] = {{0, 100},   {1, 100},   {4, 100},        {5, 50},      {10, 100},
                 {100, 1000}, {65535, 655350}, {std::nullopt, 0xFFFFFFF6u}};
    auto gif = Screen(2, 2);
    for (const Row& row : table) {
        if (row.delay)
            gif.Frame({.delay = *row.delay}, SolidImage(0, 0, 2, 2, 1));
        else
            gif.Frame(SolidImage(0, 0, 2, 2, 2));
    }
    CAnimoraWnd w;
    Play(w, gif.Build());
    waits.AutoExpireNext(std::size(table) - 1);
    ASSERT_TRUE(waits.ExpireWait());
    ASSERT_TRUE(waits.WaitForWaitCount(std::size(table) + 1));
    auto recorded = waits.Waits();
    for (std::size_t i = 0; i < std::size(table); ++i)
        EXPECT_EQ(recorded[i].timeoutMs, table[i].wait) << "frame " << i;
    EXPECT_EQ(recorded[std::size(table)].timeoutMs, 100u) << "then frame 0 again";
    EXPECT_EQ(recorded[0].handle, w.stopEvent);
}

TEST_F(AnimationTest, StopAnimationEndsALongWaitAtOnce)
{
    auto gif = Screen(2, 2);
    gif.Frame(SolidImage(0, 0, 2, 2, 1)).Frame(SolidImage(0, 0, 2, 2, 2));  // no delays: 49.7 days each
    CAnimoraWnd w;
    Play(w, gif.Build());
    EXPECT_EQ(waits.Waits()[0].timeoutMs, 0xFFFFFFF6u);
    w.StopAnimation();
    EXPECT_EQ(w.animationThread, nullptr);
    EXPECT_FALSE(w.exitRequested);
    EXPECT_EQ(WaitForSingleObject(w.stopEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(waits.Waits()[0].result, static_cast<DWORD>(WAIT_OBJECT_0)) << "cut short by the stop event";
}

TEST_F(AnimationTest, WithoutASurfaceOfItsOwnTheThreadDrawsNothingAndLeavesNothing)
{
    auto gif = Screen(2, 2);
    gif.Frame({.delay = 10}, SolidImage(0, 0, 2, 2, 1)).Frame({.delay = 10}, SolidImage(0, 0, 2, 2, 2));
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    ASSERT_TRUE(Load(w, gif.Build()));
    const auto before = Picture(w);
    const int dcs = plat::LiveObjectCount(ObjectKind::DeviceContext);
    plat::ArmFault("CreateCompatibleBitmap");
    w.StartAnimation();
    ASSERT_NE(w.animationThread, nullptr);
    EXPECT_EQ(WaitForSingleObject(w.animationThread, 5000), static_cast<DWORD>(WAIT_OBJECT_0)) << "it ends at once";
    EXPECT_EQ(waits.WaitCount(), 0u);
    EXPECT_EQ(w.backDc, nullptr);
    EXPECT_EQ(plat::LiveObjectCount(ObjectKind::DeviceContext), dcs) << "the half-made back surface is gone";
    EXPECT_EQ(Picture(w), before) << "nothing was drawn";
    w.StopAnimation();

    // A later start plays.
    w.StartAnimation();
    ASSERT_TRUE(waits.WaitForWaitCount(1));
    EXPECT_EQ(Picture(w), (std::vector<std::string>{"rr", "rr"}));
}

TEST_F(AnimationTest, AFrameWithoutAPictureIsSkippedAndAFailedRenderIsNotInvalidated)
{
    auto gif = Screen(2, 1);
    gif.Frame({.delay = 10}, SolidImage(0, 0, 2, 1, 1));
    gif.Frame({.delay = 20}, SolidImage(0, 0, 1, 1, 3));
    gif.Frame({.delay = 30}, SolidImage(1, 0, 1, 1, 2));
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    ASSERT_TRUE(Load(w, gif.Build()));
    // A hole in the list: the middle frame's picture is gone.
    w.frames[1].picture->Release();
    w.frames[1].picture = nullptr;
    w.StartAnimation();
    ASSERT_TRUE(waits.WaitForWaitCount(1));
    Next();
    EXPECT_EQ(waits.Waits()[1].timeoutMs, 300u) << "frame 1 had no render and no wait";
    EXPECT_EQ(w.currentFrame, 2);

    // The next render fails: its wait and disposal still come, without an invalidation.
    ValidateRect(control, nullptr);
    plat::ArmFault("IPicture::Render");
    Next();
    EXPECT_EQ(w.currentFrame, 0);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(control, &update, FALSE));
    Next();
    EXPECT_TRUE(GetUpdateRect(control, &update, FALSE));
}

TEST_F(AnimationTest, TheBannerPlaysTwoLoopsAndTheWindowShowsEachFrame)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    ASSERT_TRUE(w.LoadFromResource(MAKEINTRESOURCEA(103), "GIF"));
    w.StartAnimation();
    ASSERT_TRUE(waits.WaitForWaitCount(1));
    // The paint copies the surface to the window.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    HDC dc = GetDC(control);
    auto shown = plat::testing::ReadDc(dc);
    ReleaseDC(control, dc);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pixels, Surface(w).pixels);

    waits.AutoExpireNext(2 * 38 - 1);
    ASSERT_TRUE(waits.ExpireWait());
    ASSERT_TRUE(waits.WaitForWaitCount(2 * 38 + 1));
    EXPECT_EQ(w.currentFrame, 0);
    for (const auto& wait : waits.Waits()) EXPECT_EQ(wait.timeoutMs, 100u);
}

TEST_F(AnimationTest, ThreeWindowsPlayTogetherAndStopInAnyOrder)
{
    waits.SetAutoExpire(true);
    using Order = std::array<int, 3>;
    for (Order order : {Order{0, 1, 2}, Order{2, 0, 1}, Order{1, 2, 0}}) {
        {
            std::array<CAnimoraWnd, 3> windows;
            std::array<HWND, 3> controls{};
            const WORD ids[] = {103, 104, 105};
            for (int i = 0; i < 3; ++i) {
                controls[i] = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 0, 100 * i, 10,
                                              10, host, nullptr, nullptr, nullptr);
                ASSERT_TRUE(windows[i].AttachToControl(controls[i]));
                ASSERT_TRUE(windows[i].LoadFromResource(MAKEINTRESOURCEA(ids[i]), "GIF"));
                windows[i].StartAnimation();
            }
            // Paint while they play: each copy waits for the thread's publishing copy alone.
            for (int round = 0; round < 20; ++round) {
                MSG msg;
                while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            }
            windows[order[0]].StopAnimation();
            DestroyWindow(controls[order[1]]);  // WM_DESTROY stops it
            EXPECT_EQ(windows[order[1]].animationThread, nullptr);
        }  // the third is stopped by its destructor, while its control still exists
        EXPECT_EQ(plat::LiveObjectCount(ObjectKind::Thread), baseline[5]);
    }
    DestroyWindow(host);
    host = nullptr;
    ExpectNothingLeft();
}

}  // namespace
