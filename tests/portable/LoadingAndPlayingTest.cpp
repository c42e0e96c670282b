// Loading and playing on whichever picture service is below: the frame list, the surface
// and what the animation thread draws into it. The surface is read under the window's own
// surface lock while the thread plays, as every other user of its DC must. What only the
// stand-in can show about a load (its faults, its object counts) is in tests/animwnd.
#include "tests/portable/PortableWindow.h"

#include "tests/support/BmpBuilder.h"
#include "tools/support/PollUntil.h"

#include <chrono>
#include <functional>
#include <mutex>

namespace {

using namespace portable;
using fixture::kBlueIndex;
using fixture::kGreenIndex;
using fixture::kRedIndex;

using LoadingAndPlaying = WindowTest;

TEST_F(LoadingAndPlaying, AnAnimatedGifGivesOneEntryPerFrameInFileOrderAndASurfaceOfItsScreen)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    fixture::GifBuilder gif;
    gif.Screen(30, 12).GlobalTable(Colours()).Loop(0).Comment("before");
    gif.Frame({.disposal = 2, .delay = 10, .transparentIndex = 0}, fixture::SolidImage(0, 0, 30, 12, kRedIndex));
    gif.Frame(fixture::SolidImage(3, 4, 5, 6, kGreenIndex));  // no graphic control extension
    gif.Frame({.disposal = 7, .delay = 65535}, fixture::SolidImage(29, 11, 1, 1, kBlueIndex));
    ASSERT_TRUE(Load(w, gif.Build()));

    struct Want {
        LONG left, top, width, height;
        DWORD delay, disposal;
    } want[] = {{0, 0, 30, 12, 10, 2}, {3, 4, 5, 6, 0xFFFFFFFF, 0}, {29, 11, 1, 1, 65535, 7}};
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
    EXPECT_TRUE(w.isGif);
    EXPECT_EQ(w.IsMultiFrameGif(), 1);
    EXPECT_EQ(w.singlePicture, nullptr);
    EXPECT_EQ(w.pictureWidth, 30);
    EXPECT_EQ(w.pictureHeight, 12);
    EXPECT_EQ(w.colorTableBytes, 24u);
    EXPECT_EQ(w.sourceData, nullptr) << "the block is let go at the end of the load";
    RECT r;
    ::GetWindowRect(control, &r);
    EXPECT_EQ(r.right - r.left, 30);
    EXPECT_EQ(r.bottom - r.top, 12);
    EXPECT_TRUE(w.surfaceReady);
    EXPECT_EQ(w.backColor, ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(::GetPixel(w.surfaceDc, 0, 0), ::GetSysColor(COLOR_MENU));
    EXPECT_EQ(::GetPixel(w.surfaceDc, 29, 11), ::GetSysColor(COLOR_MENU));
}

TEST_F(LoadingAndPlaying, ASinglePictureIsDrawnOnceWhereItBelongs)
{
    struct Case {
        const char* name;
        Bytes bytes;
        BOOL gif;
        int width, height;
        std::function<COLORREF(int x, int y)> want;
    };
    // A GIF's one image lands unscaled where its descriptor puts it, on the surface of its
    // logical screen; another format is scaled over the whole picture area, its size taken
    // from the picture (in HIMETRIC).
    fixture::GifBuilder offset;
    offset.Version("87a").Screen(12, 8).GlobalTable(Colours()).Image(fixture::SolidImage(4, 2, 3, 2, kRedIndex));
    const COLORREF menu = ::GetSysColor(COLOR_MENU);
    const COLORREF grey = RGB(0x80, 0x80, 0x80), brown = RGB(0x80, 0x40, 0x20);
    const Case cases[] = {
        {"single-image GIF", offset.Build(), TRUE, 12, 8,
         [&](int x, int y) { return x >= 4 && x < 7 && y >= 2 && y < 4 ? kRed : menu; }},
        {"BMP 96 x 48", fixture::SolidBmp(96, 48, grey), FALSE, 96, 48, [&](int, int) { return grey; }},
        {"BMP 38 x 5", fixture::SolidBmp(38, 5, grey), FALSE, 38, 5, [&](int, int) { return grey; }},
        {"BMP in colour", fixture::SolidBmp(11, 5, brown), FALSE, 11, 5, [&](int, int) { return brown; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(NewControl(), nullptr);
        CAnimoraWnd w;
        ASSERT_TRUE(w.AttachToControl(control));
        ASSERT_TRUE(Load(w, c.bytes));
        EXPECT_EQ(w.isGif, c.gif);
        EXPECT_EQ(w.IsMultiFrameGif(), 0);
        EXPECT_NE(w.singlePicture, nullptr);
        EXPECT_TRUE(w.frames.empty());
        EXPECT_EQ(w.pictureWidth, c.width);
        EXPECT_EQ(w.pictureHeight, c.height);
        EXPECT_EQ(w.StartAnimation(), 1);
        EXPECT_EQ(w.animationThread, nullptr);
        RECT update;
        EXPECT_TRUE(::GetUpdateRect(control, &update, FALSE)) << "invalidated once drawn";
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (::GetPixel(w.surfaceDc, x, y) != c.want(x, y)) ++wrong;
        EXPECT_EQ(wrong, 0) << "pixels of the surface not as drawn";
    }
}

TEST_F(LoadingAndPlaying, DataThatIsNoPictureFailsOnEveryPathAndLeavesTheWindowEmpty)
{
    fixture::GifBuilder empty;
    empty.Screen(35, 38).GlobalTable(16);
    fixture::GifBuilder two;
    two.Screen(20, 10).GlobalTable(Colours()).Loop(0);
    two.Frame({.delay = 10}, fixture::SolidImage(0, 0, 4, 3, kRedIndex));
    two.Frame({.delay = 10}, fixture::SolidImage(0, 0, 4, 3, kGreenIndex));
    auto wrongVersion = two.Build();
    wrongVersion[4] = '0';  // "GIF90a": not a GIF signature, so another format, which nobody reads
    struct Case {
        const char* what;
        Bytes bytes;
        BOOL gif;
    } cases[] = {
        {"header and trailer only", empty.Build(), TRUE},
        {"an unknown version", wrongVersion, FALSE},
        {"a block shorter than a GIF header", {'G', 'I', 'F', '8', '9', 'a', 1, 0}, FALSE},
        {"a GIF header cut in its screen descriptor", {'G', 'I', 'F', '8', '9', 'a', 5, 0, 5, 0}, FALSE},
        {"no bytes", {}, FALSE},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'}, FALSE},
        {"shorter text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, FALSE},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        CAnimoraWnd w;
        ASSERT_TRUE(w.AttachToControl(control));
        EXPECT_FALSE(Load(w, c.bytes));
        EXPECT_EQ(w.isGif, c.gif);
        EXPECT_FALSE(w.surfaceReady);
        EXPECT_EQ(w.singlePicture, nullptr);
        EXPECT_TRUE(w.frames.empty());
        EXPECT_EQ(w.sourceData, nullptr);
        EXPECT_EQ(w.StartAnimation(), 0);
        EXPECT_EQ(w.animationThread, nullptr);
        if (c.gif) {
            EXPECT_EQ(w.pictureWidth, 35) << "the header's values stay";
            EXPECT_EQ(w.pictureHeight, 38);
            EXPECT_EQ(w.colorTableBytes, 48u);
        }
    }
}

TEST_F(LoadingAndPlaying, TheProgramsBannerLoadsFromTheResourcesAndAMissingOneLeavesItPlaying)
{
    atlkit::Module().Init(nullptr, reinterpret_cast<HINSTANCE>(::GetModuleHandleA(nullptr)));
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    ASSERT_TRUE(w.LoadFromResource(MAKEINTRESOURCEA(103), "GIF"));
    EXPECT_EQ(w.frames.size(), 38u);
    EXPECT_EQ(w.pictureWidth, 218);
    EXPECT_EQ(w.pictureHeight, 80);
    EXPECT_EQ(w.colorTableBytes, 768u);
    w.StartAnimation();
    HANDLE thread = w.animationThread;
    ASSERT_NE(thread, nullptr);

    EXPECT_FALSE(w.LoadFromResource(MAKEINTRESOURCEA(999), "GIF")) << "no such resource here";
    EXPECT_FALSE(w.LoadFromResource(MAKEINTRESOURCEA(103), RT_RCDATA)) << "nor of that type";
    EXPECT_EQ(w.animationThread, thread) << "still playing the banner";
    EXPECT_EQ(w.frames.size(), 38u) << "a resource that is not found leaves the banner loaded";
}

TEST_F(LoadingAndPlaying, DisposalThreePutsBackWhatWasThereAndAFrameWithoutDelayHolds)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    fixture::GifBuilder gif;
    gif.Screen(16, 8).GlobalTable(Colours()).Loop(0);
    gif.Frame({.disposal = 0, .delay = 5}, fixture::SolidImage(0, 0, 16, 8, kRedIndex));    // stays
    gif.Frame({.disposal = 3, .delay = 5}, fixture::SolidImage(4, 2, 6, 4, kGreenIndex));  // put back
    gif.Frame(fixture::SolidImage(0, 0, 1, 1, kBlueIndex));  // a corner, no graphic control: holds
    ASSERT_TRUE(Load(w, gif.Build()));
    w.StartAnimation();
    ASSERT_NE(w.animationThread, nullptr);

    ASSERT_TRUE(fixture::PollUntil([&] { return SurfacePixel(w, 0, 0) == kBlue; }, std::chrono::seconds(2)))
        << "the last frame is drawn";
    EXPECT_EQ(SurfacePixel(w, 5, 3), kRed) << "the green frame's area is what it was before it";
    EXPECT_EQ(SurfacePixel(w, 15, 7), kRed);
    EXPECT_EQ(w.restoreDc, nullptr) << "the save area went with the restore";

    const DWORD before = ::GetTickCount();
    w.StopAnimation();
    EXPECT_LT(::GetTickCount() - before, 1000u) << "the stop cuts the endless wait short";
    EXPECT_EQ(w.animationThread, nullptr);
    EXPECT_FALSE(w.exitRequested);
    EXPECT_EQ(::WaitForSingleObject(w.stopEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(w.currentFrame, 2) << "stopped on the frame that holds";
}

}  // namespace
