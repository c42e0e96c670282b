// Loading as only the stand-in shows it: a frame list when the picture service, a block or a
// resource call fails, and every object of a load released. What any picture service shows
// (the frame list, single pictures, data that is no picture) is in tests/portable.
#include "tests/animwnd/WindowHarness.h"

#include <functional>
#include <optional>

namespace {

using namespace harness;

std::vector<std::uint8_t> FiveFrames()
{
    // Each frame differs in every value, so a test can tell by left alone which ones survived.
    // Frame 2, for example, has left 2, top 0, width 6, disposal 2, delay 30 and colour index 3.
    fixture::GifBuilder gif;
    gif.Screen(20, 10).GlobalTable(Colours()).Loop(0);
    for (int i = 0; i < 5; ++i)
        gif.Frame({.disposal = i, .delay = static_cast<std::uint16_t>(10 * (i + 1))},
                  SolidImage(i, i % 2, 4 + i, 3, static_cast<std::uint8_t>(1 + i)));
    return gif.Build();
}

using LoadingTest = WindowTest;

TEST_F(LoadingTest, FramesThePictureServiceRejectsAreLeftOut)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    // The second argument is the number of calls that fail, the third the number that pass before
    // them.
    plat::ArmFault("OleLoadPicture", 1, 2);  // the third frame's decode fails
    ASSERT_TRUE(Load(w, FiveFrames()));
    ASSERT_EQ(w.frames.size(), 4u);
    // The list closes up over the lost frame: entry 2 holds the frame with left 3, and no empty
    // entry stays behind.
    LONG lefts[] = {0, 1, 3, 4};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(w.frames[i].left, lefts[i]) << "entry " << i;

    // A frame whose stream cannot be made is left out too, and its block freed.
    int blocks = plat::LiveObjectCount(ObjectKind::GlobalBlock);
    // Nothing passes first, so it is frame 0 that drops out and the list begins with left 1.
    plat::ArmFault("CreateStreamOnHGlobal", 1, 0);
    ASSERT_TRUE(Load(w, FiveFrames()));
    EXPECT_EQ(w.frames.size(), 4u);
    EXPECT_EQ(w.frames[0].left, 1);
    // Both loads end with four pictures, so an equal count means that the failed frame left no
    // block behind.
    EXPECT_EQ(plat::LiveObjectCount(ObjectKind::GlobalBlock), blocks);
}

TEST_F(LoadingTest, OneDecodedFrameOfManyLoadsButNeitherAnimatesNorDraws)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    // The first decode passes and the other four fail. The path was chosen by the number of frames
    // in the file, so the load succeeds with a list of one and does not fall back to a single
    // picture.
    plat::ArmFault("OleLoadPicture", 4, 1);  // only the first frame decodes
    EXPECT_TRUE(Load(w, FiveFrames()));
    EXPECT_EQ(w.frames.size(), 1u);
    EXPECT_EQ(w.IsMultiFrameGif(), 0);
    EXPECT_EQ(w.singlePicture, nullptr);
    // 0 is also the result while an animation plays, so the thread handle has to be checked to
    // tell the two apart.
    EXPECT_EQ(w.StartAnimation(), 0);
    EXPECT_EQ(w.animationThread, nullptr);
    EXPECT_EQ(Surface(w).CountOther(GetSysColor(COLOR_MENU)), 0) << "only the surface's first fill shows";

    // All five decodes fail this time. The entry from the load before must be gone as well, not
    // kept as a fallback.
    plat::ArmFault("OleLoadPicture", 5);
    EXPECT_FALSE(Load(w, FiveFrames())) << "no frame decoded";
    EXPECT_TRUE(w.frames.empty());
    EXPECT_FALSE(w.surfaceReady);
}

TEST_F(LoadingTest, ABlockThatCannotBeLockedLeavesTheWindowEmpty)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    // A successful load comes first, so that the empty list at the end shows a release and not
    // merely a window that never held anything.
    ASSERT_TRUE(Load(w, FiveFrames()));
    HGLOBAL block = BlockWith(FiveFrames());
    plat::ArmFault("GlobalLock");
    EXPECT_FALSE(w.LoadFromMemory(block, 100));
    // After the failed load the block still belongs to the caller, who frees it here.
    GlobalFree(block);
    EXPECT_TRUE(w.frames.empty()) << "what it held was released first";
    EXPECT_FALSE(w.surfaceReady);
}

TEST_F(LoadingTest, ASecondLoadStopsThePlayingWindowAndReleasesEveryPictureOnce)
{
    {
        CAnimoraWnd w;
        ASSERT_TRUE(w.AttachToControl(control));
        // Taken before the first load, so both later counts are relative to it: five pictures
        // more, then two. If the second load kept the old list, there would be seven.
        int pictures = plat::LiveObjectCount(ObjectKind::Picture);
        ASSERT_TRUE(Load(w, FiveFrames()));
        EXPECT_EQ(plat::LiveObjectCount(ObjectKind::Picture), pictures + 5);
        w.StartAnimation();
        ASSERT_NE(w.animationThread, nullptr);

        fixture::GifBuilder two;
        two.Screen(8, 8).GlobalTable(Colours());
        two.Frame({.delay = 10}, SolidImage(0, 0, 8, 8, 1)).Frame({.delay = 10}, SolidImage(0, 0, 8, 8, 2));
        ASSERT_TRUE(Load(w, two.Build()));
        EXPECT_EQ(w.animationThread, nullptr) << "stopped before anything was read";
        EXPECT_EQ(plat::LiveObjectCount(ObjectKind::Picture), pictures + 2);
        EXPECT_EQ(w.frames.size(), 2u);
        EXPECT_EQ(w.pictureWidth, 8);
    }
    // The window object is gone by the end of the block above, so what is still alive after the
    // host is destroyed would be a leak.
    DestroyWindow(host);
    host = nullptr;
    ExpectNothingLeft();
}

// A window that loads picture after picture of one size keeps its surface objects from load
// to load; each load still starts from the surface's first fill, and a load of another size,
// a failed one or the window's end leaves no old surface behind.
TEST_F(LoadingTest, ReloadsStartFromTheFirstFillAndLeaveNoOldSurfaceBehind)
{
    const COLORREF menu = GetSysColor(COLOR_MENU);
    fixture::GifBuilder still;
    still.Screen(20, 10).GlobalTable(Colours()).Frame({}, SolidImage(0, 0, 20, 10, 1));
    const std::vector<std::uint8_t> stillBytes = still.Build();
    fixture::GifBuilder wide;
    wide.Screen(30, 10).GlobalTable(Colours()).Frame({}, SolidImage(0, 0, 30, 10, 2));
    {
        CAnimoraWnd w;
        ASSERT_TRUE(w.AttachToControl(control));
        const int dcs = plat::LiveObjectCount(ObjectKind::DeviceContext);
        const int bitmaps = plat::LiveObjectCount(ObjectKind::Bitmap);
        ASSERT_TRUE(Load(w, stillBytes));
        w.StartAnimation();
        ASSERT_EQ(Surface(w).CountOther(menu), 200) << "the still is drawn";
        const int loadedDcs = plat::LiveObjectCount(ObjectKind::DeviceContext);
        const int loadedBitmaps = plat::LiveObjectCount(ObjectKind::Bitmap);

        struct Case {
            const char* what;
            std::function<BOOL()> load;
        };
        const Case sameSize[] = {
            {"LoadFromMemory", [&] { return Load(w, FiveFrames()); }},
            {"LoadFromBuffer", [&] { return w.LoadFromBuffer(FiveFrames().data(), static_cast<DWORD>(FiveFrames().size())); }},
        };
        for (const Case& c : sameSize) {
            ASSERT_TRUE(c.load()) << c.what;
            const auto surface = Surface(w);
            EXPECT_EQ(surface.width, 20) << c.what;
            EXPECT_TRUE(surface.AllEqual(menu)) << c.what << ": the old picture shows through";
            EXPECT_EQ(plat::LiveObjectCount(ObjectKind::DeviceContext), loadedDcs) << c.what;
            EXPECT_EQ(plat::LiveObjectCount(ObjectKind::Bitmap), loadedBitmaps) << c.what;
            w.StartAnimation();
            w.StopAnimation();
        }

        ASSERT_TRUE(Load(w, wide.Build()));
        EXPECT_EQ(Surface(w).width, 30);
        EXPECT_TRUE(Surface(w).AllEqual(menu));
        EXPECT_EQ(plat::LiveObjectCount(ObjectKind::DeviceContext), loadedDcs) << "the old size's surface is gone";
        EXPECT_EQ(plat::LiveObjectCount(ObjectKind::Bitmap), loadedBitmaps);

        const std::vector<std::uint8_t> junk = {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3};
        EXPECT_FALSE(Load(w, junk));
        EXPECT_EQ(w.surfaceDc, nullptr);
        EXPECT_EQ(plat::LiveObjectCount(ObjectKind::DeviceContext), dcs) << "a failed load keeps no surface";
        EXPECT_EQ(plat::LiveObjectCount(ObjectKind::Bitmap), bitmaps);

        ASSERT_TRUE(Load(w, stillBytes));
        plat::ArmFault("OleLoadPicture");
        EXPECT_FALSE(Load(w, stillBytes)) << "the same size, but nothing decodes";
        EXPECT_EQ(plat::LiveObjectCount(ObjectKind::DeviceContext), dcs);
        EXPECT_EQ(plat::LiveObjectCount(ObjectKind::Bitmap), bitmaps);
        ASSERT_TRUE(Load(w, stillBytes));
    }
    DestroyWindow(host);
    host = nullptr;
    ExpectNothingLeft();
}

TEST_F(LoadingTest, ResourcesLoadByIdAndTypeAndAMissingOneLeavesAPlayingWindowPlaying)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    // The banner's own frame list is checked where any platform runs it (tests/portable).
    ASSERT_TRUE(w.LoadFromResource(MAKEINTRESOURCEA(103), "GIF"));
    w.StartAnimation();
    HANDLE thread = w.animationThread;
    ASSERT_NE(thread, nullptr);

    int blocks = plat::LiveObjectCount(ObjectKind::GlobalBlock);
    for (const char* failing : {"FindResourceA", "LoadResource", "GlobalAlloc", "GlobalLock", "LockResource"}) {
        SCOPED_TRACE(failing);
        plat::ArmFault(failing);
        EXPECT_FALSE(w.LoadFromResource(MAKEINTRESOURCEA(104), "GIF"));
        plat::ClearFaults();
    }
    EXPECT_EQ(w.animationThread, thread) << "still playing the first picture";
    EXPECT_EQ(w.frames.size(), 38u);
    EXPECT_EQ(plat::LiveObjectCount(ObjectKind::GlobalBlock), blocks) << "every block freed";

    struct Resource {
        WORD id;
        std::size_t frames;
        int width, height;
        DWORD colorTableBytes;
    } resources[] = {{104, 5, 35, 38, 48}, {105, 7, 40, 15, 192}};
    for (const Resource& r : resources) {
        ASSERT_TRUE(w.LoadFromResource(MAKEINTRESOURCEA(r.id), "GIF"));
        EXPECT_EQ(w.frames.size(), r.frames);
        EXPECT_EQ(w.pictureWidth, r.width);
        EXPECT_EQ(w.pictureHeight, r.height);
        EXPECT_EQ(w.colorTableBytes, r.colorTableBytes);
        for (const FrameEntry& e : w.frames) {
            EXPECT_EQ(e.delay, 10u);
            EXPECT_EQ(e.disposal, 2u);
            EXPECT_EQ(e.width, r.width) << "every frame covers the whole screen";
        }
    }
}

TEST_F(LoadingTest, EveryFrameTheScannerCountsIsDecodedWhateverTheSizeBytesOfItsExtensions)
{
    struct Case {
        const char* what;
        std::uint8_t controlSize;
        // Without a value the frame has no application extension.
        std::optional<std::uint8_t> applicationSize;  // an application extension inside each frame
    };
    // The format asks for 4 in a control extension and 11 in an application extension. The rows go
    // below and above 4, up to the largest byte, and one has both wrong. Since the scanner counts
    // such frames, the decoder must accept their streams too, or frames would go missing from the
    // list.
    const Case cases[] = {
        {"control size byte 0", 0, {}},     {"control size byte 3", 3, {}},
        {"control size byte 4", 4, {}},     {"control size byte 5", 5, {}},
        {"control size byte 6", 6, {}},     {"control size byte 255", 255, {}},
        {"application size byte 3", 4, 3}, {"application size byte 10", 4, 10},
        {"application size byte 11", 4, 11}, {"both wrong", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture::GifBuilder gif;
        gif.Screen(6, 2).GlobalTable(Colours());
        for (int i = 0; i < 3; ++i) {
            gif.GraphicControl({.disposal = 1, .delay = 10, .transparentIndex = 0, .blockSize = c.controlSize});
            // Placed between the control extension and the image, so it lies inside the frame and
            // is part of the stream the decoder gets.
            if (c.applicationSize) gif.Application({.subBlocks = {{1, 0, 0}}, .blockSize = *c.applicationSize});
            // The three images stand side by side and fill the screen of 6 by 2. Their left edges
            // 0, 2 and 4 identify the frames below.
            gif.Image(SolidImage(2 * i, 0, 2, 2, static_cast<std::uint8_t>(1 + i)));
        }
        // Each case has a control of its own, destroyed at the end of the round, and leaves the
        // fixture's control alone.
        HWND own = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host, nullptr, nullptr, nullptr);
        CAnimoraWnd w;
        ASSERT_TRUE(w.AttachToControl(own));
        ASSERT_TRUE(Load(w, gif.Build()));
        ASSERT_EQ(w.frames.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(w.frames[static_cast<std::size_t>(i)].left, 2 * i);
        DestroyWindow(own);
    }
}

}  // namespace
