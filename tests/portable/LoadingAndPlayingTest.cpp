// Loading and playing on whichever picture service is below: the frame list, the surface
// and what the animation thread draws into it. The surface is read under the window's own
// surface lock while the thread plays, as every other user of its DC must.
#include "tests/portable/PortableWindow.h"

#include "tests/support/BmpBuilder.h"

#include <functional>
#include <mutex>

namespace {

using namespace portable;

using LoadingAndPlaying = WindowTest;

// Takes CAnimoraWnd through its working order: attach to the fixture's control, load bytes or a
// resource, start, and stop. After loading, the tests check the frame list, sizes and surface;
// after starting, they check what was drawn and whether a thread runs. Pixels are read through
// this locked helper once a thread plays, and straight from surfaceDc where none was started.
// Failed loads are checked too, both on an empty window and over a loaded picture.
COLORREF SurfacePixel(CAnimoraWnd& w, int x, int y)
{
    std::lock_guard<std::mutex> guard(w.surfaceLock);
    return ::GetPixel(w.surfaceDc, x, y);
}

// Polls, for at most two seconds, until the condition holds.
bool Eventually(const std::function<bool()>& condition)
{
    const DWORD start = ::GetTickCount();
    // The unsigned difference stays right when the tick count wraps to zero.
    while (::GetTickCount() - start < 2000) {
        if (condition()) return true;
        ::Sleep(5);
    }
    // A last look, for a condition that came true during the final sleep.
    return condition();
}

TEST_F(LoadingAndPlaying, AnAnimatedGifGivesOneEntryPerFrameAndASurfaceOfItsScreen)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    fixture::GifBuilder gif;
    gif.Screen(30, 12).GlobalTable(Colours()).Loop(0).Comment("before");
    gif.Frame({.disposal = 2, .delay = 10}, fixture::SolidImage(0, 0, 30, 12, 0));
    gif.Frame(fixture::SolidImage(3, 4, 5, 6, 1));  // no graphic control extension
    // The largest 16-bit delay and 3-bit disposal must come through unchanged, and the one pixel
    // at (29, 11) is the last of the 30 x 12 screen.
    gif.Frame({.disposal = 7, .delay = 65535}, fixture::SolidImage(29, 11, 1, 1, 2));
    ASSERT_TRUE(Load(w, gif.Build()));

    // A frame with no graphic control extension gets delay 0xFFFFFFFF and disposal 0, which keeps
    // it apart from the longest delay a file can state, 65535.
    struct Want {
        LONG left, top, width, height;
        DWORD delay, disposal;
    } want[] = {{0, 0, 30, 12, 10, 2}, {3, 4, 5, 6, 0xFFFFFFFF, 0}, {29, 11, 1, 1, 65535, 7}};
    // Must stop the test on a mismatch, since the loop indexes three entries.
    ASSERT_EQ(w.frames.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const FrameEntry& e = w.frames[i];
        EXPECT_NE(e.picture, nullptr) << "the picture service decoded the frame's stream";
        EXPECT_EQ(e.left, want[i].left);
        EXPECT_EQ(e.top, want[i].top);
        EXPECT_EQ(e.width, want[i].width);
        EXPECT_EQ(e.height, want[i].height);
        EXPECT_EQ(e.delay, want[i].delay);
        EXPECT_EQ(e.disposal, want[i].disposal);
    }
    EXPECT_EQ(w.IsMultiFrameGif(), 1);
    EXPECT_EQ(w.pictureWidth, 30);
    EXPECT_EQ(w.pictureHeight, 12);
    RECT r;
    ::GetWindowRect(control, &r);
    // The control was created 45 x 19, so this shows that the load resized it to the picture.
    EXPECT_EQ(r.right - r.left, 30);
    EXPECT_EQ(r.bottom - r.top, 12);
    EXPECT_TRUE(w.surfaceReady);
    EXPECT_EQ(w.backColor, ::GetSysColor(COLOR_BTNFACE));
    // Nothing has been started, so both corners still show the surface's first fill in the menu
    // colour and not the red of frame 0.
    EXPECT_EQ(::GetPixel(w.surfaceDc, 0, 0), ::GetSysColor(COLOR_MENU));
    EXPECT_EQ(::GetPixel(w.surfaceDc, 29, 11), ::GetSysColor(COLOR_MENU));
}

TEST_F(LoadingAndPlaying, ASinglePictureIsDrawnOnceAtItsSize)
{
    struct Case {
        const char* name;
        Bytes bytes;
        int width, height;
        COLORREF colour;
    };
    fixture::GifBuilder single;
    single.Screen(9, 7).GlobalTable(Colours());
    single.Image(fixture::SolidImage(0, 0, 9, 7, 1));
    const Case cases[] = {
        {"single-image GIF", single.Build(), 9, 7, kGreen},
        {"BMP", fixture::SolidBmp(11, 5, RGB(0x80, 0x40, 0x20)), 11, 5, RGB(0x80, 0x40, 0x20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAnimoraWnd w;
        ASSERT_TRUE(w.AttachToControl(control));
        ASSERT_TRUE(Load(w, c.bytes));
        EXPECT_EQ(w.IsMultiFrameGif(), 0);
        EXPECT_NE(w.singlePicture, nullptr);
        EXPECT_EQ(w.pictureWidth, c.width);
        EXPECT_EQ(w.pictureHeight, c.height);
        // A single picture reports success without a thread, so the drawing is complete when the
        // call returns and the pixels can be read without the lock.
        EXPECT_EQ(w.StartAnimation(), 1);
        EXPECT_EQ(w.animationThread, nullptr);
        EXPECT_EQ(::GetPixel(w.surfaceDc, 0, 0), c.colour);
        // The opposite corner, (10, 4) for the 11 x 5 bitmap, shows that the picture fills its
        // whole size.
        EXPECT_EQ(::GetPixel(w.surfaceDc, c.width - 1, c.height - 1), c.colour);
        ::DestroyWindow(control);
        control = nullptr;
        // The next case needs a control that no object has taken over. The old one is destroyed
        // while w still exists, so w sees its window's end.
        control = ::CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 10, 10, 45, 19, host,
                                    reinterpret_cast<HMENU>(1000), nullptr, nullptr);
        ASSERT_NE(control, nullptr);
    }
}

TEST_F(LoadingAndPlaying, DataThatIsNoPictureLeavesTheWindowEmpty)
{
    // The first has no picture signature; the second has a GIF signature but stops after 10 bytes,
    // short of the 13 that header and screen descriptor take.
    const Bytes cases[] = {{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'},
                           {'G', 'I', 'F', '8', '9', 'a', 5, 0, 5, 0}};
    for (const Bytes& bytes : cases) {
        CAnimoraWnd w;
        ASSERT_TRUE(w.AttachToControl(control));
        EXPECT_FALSE(Load(w, bytes));
        EXPECT_FALSE(w.surfaceReady);
        EXPECT_EQ(w.singlePicture, nullptr);
        EXPECT_TRUE(w.frames.empty());
        // Nothing loaded gives 0, where a single picture gives 1; neither starts a thread.
        EXPECT_EQ(w.StartAnimation(), 0);
        EXPECT_EQ(w.animationThread, nullptr);
    }
}

TEST_F(LoadingAndPlaying, TheProgramsBannerLoadsFromTheResources)
{
    atlkit::Module().Init(nullptr, reinterpret_cast<HINSTANCE>(::GetModuleHandleA(nullptr)));
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    ASSERT_TRUE(w.LoadFromResource(MAKEINTRESOURCEA(103), "GIF"));
    EXPECT_EQ(w.frames.size(), 38u);
    EXPECT_EQ(w.pictureWidth, 218);
    EXPECT_EQ(w.pictureHeight, 80);
    EXPECT_FALSE(w.LoadFromResource(MAKEINTRESOURCEA(104), "GIF")) << "no such resource here";
    // The lookup must therefore fail before the old frames are dropped.
    EXPECT_EQ(w.frames.size(), 38u) << "a resource that is not found leaves the banner loaded";
}

TEST_F(LoadingAndPlaying, DisposalThreePutsBackWhatWasThereAndAFrameWithoutDelayHolds)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    fixture::GifBuilder gif;
    gif.Screen(16, 8).GlobalTable(Colours()).Loop(0);
    // Delays count hundredths of a second, so the first two frames ask for about 0.1 s together,
    // well within the two seconds Eventually allows.
    gif.Frame({.disposal = 0, .delay = 5}, fixture::SolidImage(0, 0, 16, 8, 0));  // red, stays
    gif.Frame({.disposal = 3, .delay = 5}, fixture::SolidImage(4, 2, 6, 4, 1));   // green, put back
    gif.Frame(fixture::SolidImage(0, 0, 1, 1, 2));  // blue corner, no graphic control: holds
    ASSERT_TRUE(Load(w, gif.Build()));
    w.StartAnimation();
    ASSERT_NE(w.animationThread, nullptr);

    // Only the third frame paints (0, 0) blue, so seeing it means the green frame's turn is over.
    ASSERT_TRUE(Eventually([&] { return SurfacePixel(w, 0, 0) == kBlue; })) << "the last frame is drawn";
    // (5, 3) lies inside the green frame, which spans x 4 to 9 and y 2 to 5; (15, 7) below lies
    // outside it.
    EXPECT_EQ(SurfacePixel(w, 5, 3), kRed) << "the green frame's area is what it was before it";
    EXPECT_EQ(SurfacePixel(w, 15, 7), kRed);
    EXPECT_EQ(w.restoreDc, nullptr) << "the save area went with the restore";

    const DWORD before = ::GetTickCount();
    w.StopAnimation();
    EXPECT_LT(::GetTickCount() - before, 1000u) << "the stop cuts the endless wait short";
    EXPECT_EQ(w.animationThread, nullptr);
    EXPECT_FALSE(w.exitRequested);
    // A zero timeout only polls: the event must be unsignalled again, and exitRequested false, so
    // that nothing of this stop is left over for a later start.
    EXPECT_EQ(::WaitForSingleObject(w.stopEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // Frames count from zero, so 2 is the third.
    EXPECT_EQ(w.currentFrame, 2) << "stopped on the frame that holds";
}

}  // namespace
