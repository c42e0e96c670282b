// Hostile input: what a load may hold is bounded, whatever the file describes.
#include "tests/animwnd/WindowHarness.h"
#include "platform/ole/Picture.h"
#include "tests/support/BmpBuilder.h"
#include "tests/support/HostileGifs.h"
#include "tools/support/LzwEncoder.h"

#include <initializer_list>
#include <string>

#include <fstream>
#include <sys/resource.h>

namespace {

using namespace harness;

constexpr ULONGLONG kMiB = ULONGLONG{1} << 20;

// The decoded image bytes the window's pictures hold.
std::size_t HeldImageBytes(const CAnimoraWnd& w)
{
    std::size_t total = 0;
    const auto add = [&](IPicture* picture) {
        if (picture) total += static_cast<plat::ole::Picture*>(picture)->ImageBytes();
    };
    add(w.singlePicture);
    for (const FrameEntry& e : w.frames) add(e.picture);
    return total;
}

// Square frames of the given sides on a screen that holds the largest, each with the LZW data
// of one pixel.
std::vector<std::uint8_t> FramesOfSides(std::initializer_list<std::uint16_t> sides)
{
    const std::vector<std::uint8_t> onePixel = fixture::LzwEncoder::PackCodes(2, std::vector<int>{4, 1, 5});
    std::uint16_t screen = 1;
    for (std::uint16_t side : sides) screen = std::max(screen, side);
    fixture::GifBuilder gif;
    gif.Screen(screen, screen).GlobalTable(Colours());
    for (std::uint16_t side : sides)
        gif.Frame({.delay = 10}, {.width = side, .height = side, .minCodeSize = 2, .rawData = onePixel});
    return gif.Build();
}

// `count` frames of 1 x 1 pixel on a 1 x 1 screen: 21 bytes a frame.
std::vector<std::uint8_t> ManyTinyFrames(int count)
{
    const std::vector<std::uint8_t> onePixel = fixture::LzwEncoder::PackCodes(2, std::vector<int>{4, 1, 5});
    fixture::GifBuilder one;
    one.Screen(1, 1).GlobalTable(Colours()).Frame(
        {.delay = 10}, {.width = 1, .height = 1, .minCodeSize = 2, .rawData = onePixel});
    const std::vector<std::uint8_t> single = one.Build();
    const std::size_t head = 13 + 3 * Colours().size();
    const std::size_t span = single.size() - head - 1;
    std::vector<std::uint8_t> bytes(single.begin(), single.begin() + static_cast<std::ptrdiff_t>(head));
    bytes.reserve(head + span * static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i)
        bytes.insert(bytes.end(), single.begin() + static_cast<std::ptrdiff_t>(head),
                     single.begin() + static_cast<std::ptrdiff_t>(head + span));
    bytes.push_back(0x3B);
    return bytes;
}

class BoundedLoad : public WindowTest {
protected:
    // A control of its own for each case: a window object must not outlive its window.
    HWND FreshControl()
    {
        return CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host, nullptr, nullptr, nullptr);
    }
};

TEST_F(BoundedLoad, AControlSizedFarPastItsParentKeepsNoMorePixelsThanTheParentShows)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    // 35 bytes asking for a picture of 65535 x 65535: the window takes that size, but its
    // image stays the parent's client area, and the surface of four billion pixels cannot be
    // had, so the load fails as the platform's does.
    EXPECT_FALSE(Load(w, fixture::HugeScreenGif()));
    RECT r;
    GetWindowRect(control, &r);
    EXPECT_EQ(r.right - r.left, 65535);
    EXPECT_EQ(r.bottom - r.top, 65535);
    EXPECT_FALSE(w.surfaceReady);

    HDC dc = GetDC(control);
    auto image = plat::testing::ReadDc(dc);
    ReleaseDC(control, dc);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 400) << "the host's client width";
    EXPECT_EQ(image->height, 300);

    // When the parent grows, so does what the child keeps.
    SetWindowPos(host, nullptr, 0, 0, 500, 350, SWP_NOMOVE | SWP_NOZORDER);
    dc = GetDC(control);
    image = plat::testing::ReadDc(dc);
    ReleaseDC(control, dc);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 500);
    EXPECT_EQ(image->height, 350);
}

TEST_F(BoundedLoad, FramesPastTheBudgetAreLeftOutAndALoadWithNoFrameThatFitsFails)
{
    // A side of 512 costs 1 MiB (4 bytes a pixel); the budget is 3 MiB.
    struct Case {
        const char* what;
        std::initializer_list<std::uint16_t> sides;
        std::vector<LONG> loaded;
    };
    const Case cases[] = {
        {"every frame fits", {512, 512, 512}, {512, 512, 512}},
        {"the frame past the budget is left out", {512, 512, 512, 512}, {512, 512, 512}},
        {"a smaller frame after one that does not fit still fits", {512, 512, 1024, 256}, {512, 512, 256}},
        {"a first frame that does not fit is left out like any other", {1024, 16, 16}, {16, 16}},
        {"no frame fits", {1024, 2048}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAnimoraWnd w;
        ASSERT_TRUE(w.AttachToControl(FreshControl()));
        w.decodedBytesBudget = 3 * kMiB;
        EXPECT_EQ(Load(w, FramesOfSides(c.sides)) != FALSE, !c.loaded.empty());
        EXPECT_EQ(w.GetLastLoadError(), c.loaded.empty() ? AnimoraLoadError::OverBudget : AnimoraLoadError::None);
        std::vector<LONG> widths;
        for (const FrameEntry& e : w.frames) widths.push_back(e.width);
        EXPECT_EQ(widths, c.loaded);
        EXPECT_LE(w.decodedBytes, w.decodedBytesBudget);
        EXPECT_LE(HeldImageBytes(w), w.decodedBytesBudget);
        w.ReleaseImage();
        EXPECT_EQ(w.decodedBytes, 0u);
        EXPECT_EQ(w.decodedBytesBudget, 3 * kMiB) << "the setting outlives the load";
        DestroyWindow(w.m_hWnd);
    }
}

TEST_F(BoundedLoad, AStillPictureOverTheBudgetIsNotDecoded)
{
    fixture::GifBuilder still;
    still.Screen(1024, 1024).GlobalTable(Colours()).Image(SolidImage(0, 0, 1024, 1024, 1));
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } pictures[] = {{"a single-frame GIF", still.Build()}, {"a bitmap", fixture::SolidBmp(1024, 1024, kRed)}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.what);
        for (ULONGLONG budget : {4 * kMiB - 1, 4 * kMiB}) {
            CAnimoraWnd w;
            ASSERT_TRUE(w.AttachToControl(FreshControl()));
            w.decodedBytesBudget = budget;
            EXPECT_EQ(Load(w, p.bytes) != FALSE, budget == 4 * kMiB) << budget;
            EXPECT_EQ(w.singlePicture != nullptr, budget == 4 * kMiB);
            EXPECT_LE(HeldImageBytes(w), budget);
            DestroyWindow(w.m_hWnd);
        }
    }
}

TEST_F(BoundedLoad, FilesOfAFewKilobytesDescribingGigabytesStayWithinTheDefaultBudget)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::size_t frames;
    };
    const Case cases[] = {
        // 256 MiB a frame: two fit.
        {"200 frames of 8192 x 8192", fixture::ManyLargeFramesGif(200, 8192), 2},
        // 16 MiB a frame: 32 fit.
        {"3000 frames of 2048 x 2048", fixture::ManyLargeFramesGif(3000, 2048), 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAnimoraWnd w;
        ASSERT_TRUE(w.AttachToControl(FreshControl()));
        EXPECT_EQ(w.decodedBytesBudget, CAnimoraWnd::kDefaultDecodedBytesBudget);
        EXPECT_EQ(w.decodedBytesBudget, 512 * kMiB);
        ASSERT_TRUE(Load(w, c.bytes));
        EXPECT_EQ(w.frames.size(), c.frames);
        EXPECT_LE(HeldImageBytes(w), w.decodedBytesBudget);
        DestroyWindow(w.m_hWnd);
    }
}

TEST_F(BoundedLoad, ManyTinyFramesStopAtTheBudgetByWhatEachFrameHolds)
{
    // 200,000 frames of one pixel in 4 MB; at 4 bytes a frame all of them would fit in 1 MiB,
    // though each holds far more than its pixel.
    const std::vector<std::uint8_t> bytes = ManyTinyFrames(200000);
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(FreshControl()));
    w.decodedBytesBudget = kMiB;
    ASSERT_TRUE(Load(w, bytes));
    const ULONGLONG each = CAnimoraWnd::FrameCost(1, 1);
    EXPECT_GT(each, CAnimoraWnd::kFrameBookkeepingBytes);
    EXPECT_EQ(w.frames.size(), kMiB / each);
    EXPECT_LE(w.decodedBytes, kMiB);

    // Large frames are charged their 32-bit pixels alone, and a frame of no pixels its
    // bookkeeping.
    EXPECT_EQ(CAnimoraWnd::FrameCost(512, 512), kMiB);
    EXPECT_EQ(CAnimoraWnd::FrameCost(0, 7), CAnimoraWnd::kFrameBookkeepingBytes);
    EXPECT_EQ(CAnimoraWnd::DecodedCost(1, 1), 4u);
    DestroyWindow(w.m_hWnd);
}

// An address space the load cannot finish in, so that allocations fail wherever they are made
// (the frame list's growth, the platform's picture objects, the frame streams): the call
// returns, loaded or refused for memory, and nothing escapes it. Sanitizers reserve more
// address space than any such limit allows.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST_F(BoundedLoad, AnAllocationThatFailsNeverEscapesTheLoad)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<std::uint8_t> bytes = ManyTinyFrames(1000000);
    const auto loadInLittleMemory = [&] {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t limit = static_cast<rlim_t>(pages) * 4096 + (rlim_t{96} << 20);
        const rlimit cap = {limit, limit};
        setrlimit(RLIMIT_AS, &cap);
        CAnimoraWnd w;
        w.AttachToControl(FreshControl());
        w.decodedBytesBudget = ULONGLONG{4} << 30;
        const BOOL loaded = Load(w, bytes);
        const AnimoraLoadError reason = w.GetLastLoadError();
        std::_Exit(loaded ? (reason == AnimoraLoadError::None ? 0 : 2)
                          : (reason == AnimoraLoadError::OutOfMemory && w.frames.empty() ? 0 : 3));
    };
    EXPECT_EXIT(loadInLittleMemory(), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
