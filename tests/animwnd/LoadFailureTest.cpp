// Failed loads: the reason each gives, the empty control they leave, misuse that is refused,
// and the loads from a file and from a caller's buffer.
#include "tests/animwnd/WindowHarness.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/WaitObserver.h"
#include "platform/testing/WindowCapture.h"
#include "tests/support/HostileGifs.h"
#include "tools/support/LzwEncoder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using namespace harness;

constexpr ULONGLONG kMiB = ULONGLONG{1} << 20;

std::vector<std::uint8_t> TwoFrames(std::uint16_t width = 20, std::uint16_t height = 10)
{
    fixture::GifBuilder gif;
    gif.Screen(width, height).GlobalTable(Colours());
    gif.Frame({.delay = 10}, SolidImage(0, 0, width, height, 1));
    gif.Frame({.delay = 10}, SolidImage(0, 0, width, height, 2));
    return gif.Build();
}

// A plain text extension, an extension of label 0x00 and an 8192 x 8192 image on a 1 x 1
// screen: the frame grammar stops at the plain text, the picture service decodes the image.
std::vector<std::uint8_t> PlainTextBeforeALargeImage()
{
    std::vector<std::uint8_t> bytes = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    const std::vector<std::uint8_t> plainText = {0x21, 0x01, 12, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0};
    const std::vector<std::uint8_t> oddLabel = {0x21, 0x00, 0};
    const std::vector<std::uint8_t> image = {0x2C, 0, 0, 0, 0, 0x00, 0x20, 0x00, 0x20, 0, 2, 2, 0x4C, 0x01, 0, 0x3B};
    for (const auto* part : {&plainText, &oddLabel, &image}) bytes.insert(bytes.end(), part->begin(), part->end());
    return bytes;
}

// A 2 x 2 screen, a 65535 x 65535 frame, then two 2 x 2 frames.
std::vector<std::uint8_t> HugeFrameBeforeTwoSmallOnes()
{
    const std::vector<std::uint8_t> onePixel = fixture::LzwEncoder::PackCodes(2, std::vector<int>{4, 1, 5});
    fixture::GifBuilder gif;
    gif.Screen(2, 2).GlobalTable(Colours());
    gif.Frame({.delay = 10}, {.width = 65535, .height = 65535, .minCodeSize = 2, .rawData = onePixel});
    gif.Frame({.delay = 10}, SolidImage(0, 0, 2, 2, 1));
    gif.Frame({.delay = 10}, SolidImage(0, 0, 2, 2, 2));
    return gif.Build();
}

class LoadFailure : public WindowTest {
protected:
    HWND FreshControl(int width = 10, int height = 10)
    {
        return CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, 0, 0, width, height, host, nullptr, nullptr,
                               nullptr);
    }

    std::string TempPath(const char* name) const
    {
        return (std::filesystem::temp_directory_path() /
                ("animwnd-" + std::to_string(::getpid()) + "-" + name))
            .string();
    }
};

TEST_F(LoadFailure, EachFailedLoadTellsItsReason)
{
    fixture::GifBuilder trailerOnly;
    trailerOnly.Screen(4, 4).GlobalTable(Colours());
    fixture::GifBuilder cutInTheImage;
    cutInTheImage.Screen(4, 4).GlobalTable(Colours()).Frame({.delay = 10}, SolidImage(0, 0, 4, 4, 1));
    std::vector<std::uint8_t> cut = cutInTheImage.Build();
    cut.resize(cut.size() - 4);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        ULONGLONG budget;
        AnimoraLoadError reason;
        const char* text;
    };
    const Case cases[] = {
        {"a text file", {'h', 'e', 'l', 'l', 'o', '\n'}, 0, AnimoraLoadError::NotAPicture, "not a picture"},
        {"no bytes at all", {}, 0, AnimoraLoadError::NotAPicture, "not a picture"},
        {"a GIF of no frame", trailerOnly.Build(), 0, AnimoraLoadError::NotAPicture, "not a picture"},
        {"a GIF cut off in its first image", cut, 0, AnimoraLoadError::Truncated, "truncated before any frame"},
        {"a GIF cut off in its screen descriptor", {'G', 'I', 'F', '8', '9', 'a', 4, 0}, 0,
         AnimoraLoadError::Truncated, "truncated before any frame"},
        {"an animation over the budget", TwoFrames(), 100, AnimoraLoadError::OverBudget,
         "over the decoded-bytes budget"},
        {"a still image over the budget behind blocks the frame grammar stops at", PlainTextBeforeALargeImage(), kMiB,
         AnimoraLoadError::OverBudget, "over the decoded-bytes budget"},
        {"a screen no surface can be made for", fixture::HugeScreenGif(), 0, AnimoraLoadError::TooLarge, "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAnimoraWnd w;
        ASSERT_TRUE(w.AttachToControl(FreshControl()));
        if (c.budget) w.decodedBytesBudget = c.budget;
        EXPECT_FALSE(w.LoadFromBuffer(c.bytes.data(), static_cast<DWORD>(c.bytes.size())));
        EXPECT_EQ(w.GetLastLoadError(), c.reason);
        EXPECT_STREQ(w.GetLastLoadErrorText(), c.text);
        EXPECT_FALSE(w.surfaceReady);
        DestroyWindow(w.m_hWnd);
    }
    DestroyWindow(host);
    ExpectNothingLeft();
}

TEST_F(LoadFailure, MemoryReadFilesAndMissingWindowsHaveTheirReasonsToo)
{
    CAnimoraWnd w;
    // No window attached: refused before anything is read, and nothing will play.
    EXPECT_FALSE(w.LoadFromBuffer(TwoFrames().data(), static_cast<DWORD>(TwoFrames().size())));
    EXPECT_EQ(w.GetLastLoadError(), AnimoraLoadError::NoWindow);
    EXPECT_STREQ(w.GetLastLoadErrorText(), "no window attached");
    EXPECT_EQ(w.StartAnimation(), 0);
    EXPECT_EQ(w.animationThread, nullptr);
    EXPECT_FALSE(w.IsPlaying());

    ASSERT_TRUE(w.AttachToControl(control));
    // The picture service's stream cannot be had: out of memory.
    plat::ArmFault("CreateStreamOnHGlobal");
    const std::vector<std::uint8_t> still = fixture::GifBuilder().Screen(4, 4).GlobalTable(Colours())
                                                .Image(SolidImage(0, 0, 4, 4, 1)).Build();
    EXPECT_FALSE(Load(w, still));
    EXPECT_EQ(w.GetLastLoadError(), AnimoraLoadError::OutOfMemory);
    EXPECT_STREQ(w.GetLastLoadErrorText(), "out of memory");
    plat::ClearFaults();

    EXPECT_FALSE(w.LoadFromFile(TempPath("missing.gif").c_str()));
    EXPECT_EQ(w.GetLastLoadError(), AnimoraLoadError::Unreadable);
    EXPECT_FALSE(w.LoadFromFile(std::filesystem::temp_directory_path().string().c_str())) << "a directory";
    EXPECT_EQ(w.GetLastLoadError(), AnimoraLoadError::Unreadable);
    EXPECT_FALSE(w.LoadFromResource(MAKEINTRESOURCEA(9999), "GIF"));
    EXPECT_EQ(w.GetLastLoadError(), AnimoraLoadError::Unreadable);

    ASSERT_TRUE(Load(w, still));
    EXPECT_EQ(w.GetLastLoadError(), AnimoraLoadError::None);
    DestroyWindow(host);
    w.ReleaseImage();
    EXPECT_EQ(plat::LiveObjectCount(ObjectKind::GlobalBlock), baseline[6]) << "every block of the loads freed";
}

TEST_F(LoadFailure, AFailedReloadLeavesTheControlEmptyOnTheScreen)
{
    const std::vector<std::uint8_t> red = fixture::GifBuilder().Screen(30, 20).GlobalTable(Colours())
                                              .Image(SolidImage(0, 0, 30, 20, 1)).Build();
    const COLORREF empty = GetSysColor(COLOR_BTNFACE);
    const RECT onScreen = {50 + 10, 50 + 10, 50 + 10 + 30, 50 + 10 + 20};
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } failures[] = {{"not a picture", {'n', 'o'}}, {"a surface too large", fixture::HugeScreenGif()}};
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        CAnimoraWnd w;
        ASSERT_TRUE(w.AttachToControl(control));
        ASSERT_TRUE(Load(w, red));
        ASSERT_EQ(w.StartAnimation(), 1);
        plat::testing::PumpMessages();
        auto screen = plat::testing::CaptureScreen();
        ASSERT_TRUE(screen.has_value());
        ASSERT_TRUE(plat::testing::Crop(*screen, onScreen).AllEqual(kRed));

        EXPECT_FALSE(Load(w, f.bytes));
        SetWindowPos(control, nullptr, 0, 0, 30, 20, SWP_NOMOVE | SWP_NOZORDER);
        plat::testing::PumpMessages();
        screen = plat::testing::CaptureScreen();
        ASSERT_TRUE(screen.has_value());
        EXPECT_TRUE(plat::testing::Crop(*screen, onScreen).AllEqual(empty)) << "the old picture is gone";
        DestroyWindow(control);
        control = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 10, 10, 45, 19, host,
                                  reinterpret_cast<HMENU>(1000), nullptr, nullptr);
    }
}

TEST_F(LoadFailure, ASecondStartOnAPlayingWindowDoesNothing)
{
    plat::testing::WaitObserver waits;
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    ASSERT_TRUE(Load(w, TwoFrames()));
    EXPECT_FALSE(w.IsPlaying());
    EXPECT_EQ(w.StartAnimation(), 0) << "the first start plays, as it always did";
    ASSERT_TRUE(waits.WaitForWaiterOn(w.stopEvent));
    EXPECT_TRUE(w.IsPlaying());
    const HANDLE thread = w.animationThread;
    const int threads = plat::LiveObjectCount(ObjectKind::Thread);
    EXPECT_EQ(w.StartAnimation(), 1);
    EXPECT_EQ(w.animationThread, thread);
    EXPECT_EQ(plat::LiveObjectCount(ObjectKind::Thread), threads);
    w.StopAnimation();
    EXPECT_FALSE(w.IsPlaying());
    EXPECT_EQ(w.animationThread, nullptr);
}

TEST_F(LoadFailure, FileAndBufferLoadsReadTheirBytesIntoBlocksOfTheirOwn)
{
    const std::vector<std::uint8_t> bytes = TwoFrames();
    const std::string path = TempPath("two.gif");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    {
        CAnimoraWnd w;
        ASSERT_TRUE(w.AttachToControl(control));
        ASSERT_TRUE(w.LoadFromFile(path.c_str()));
        EXPECT_EQ(w.GetFrameCount(), 2);
        EXPECT_EQ(w.pictureWidth, 20);

        // The caller's buffer is the caller's: spoiling it after the load changes nothing.
        std::vector<std::uint8_t> buffer = bytes;
        ASSERT_TRUE(w.LoadFromBuffer(buffer.data(), static_cast<DWORD>(buffer.size())));
        std::fill(buffer.begin(), buffer.end(), 0);
        buffer.clear();
        buffer.shrink_to_fit();
        EXPECT_EQ(w.GetFrameCount(), 2);
        plat::testing::WaitObserver waits;
        w.StartAnimation();
        ASSERT_TRUE(waits.WaitForWaiterOn(w.stopEvent));
        EXPECT_TRUE(Surface(w).AllEqual(kRed));
        DestroyWindow(host);
        w.ReleaseImage();
    }
    std::remove(path.c_str());
    ExpectNothingLeft();
}

TEST_F(LoadFailure, AHugeFrameIsLeftOutAndTheSmallOnesAfterItPlay)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    const std::vector<std::uint8_t> bytes = HugeFrameBeforeTwoSmallOnes();
    ASSERT_TRUE(Load(w, bytes)) << w.GetLastLoadErrorText();
    ASSERT_EQ(w.frames.size(), 2u);
    EXPECT_EQ(w.frames[0].width, 2);
    EXPECT_TRUE(w.IsMultiFrameGif());
}

}  // namespace
