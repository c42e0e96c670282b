// A picture window on a control of a window of its own, and helpers to feed it pictures.
#pragma once

#include "animwnd/AnimoraWnd.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/Object.h"
#include "platform/testing/GdiReadback.h"
#include "tests/support/BlockWith.h"
#include "tests/support/GifBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace harness {

using fixture::BlockWith;
using fixture::SolidImage;
using plat::ObjectKind;

// LiveCounts and the baseline use the same order, so an index means the same kind in all three
// arrays. The array size must grow with the list.
inline constexpr std::array<ObjectKind, 9> kTrackedKinds = {
    ObjectKind::Window, ObjectKind::DeviceContext, ObjectKind::Bitmap,  ObjectKind::Brush,  ObjectKind::Event,
    ObjectKind::Thread, ObjectKind::GlobalBlock,   ObjectKind::Picture, ObjectKind::Stream};

inline std::array<int, kTrackedKinds.size()> LiveCounts()
{
    std::array<int, kTrackedKinds.size()> counts{};
    for (std::size_t i = 0; i < kTrackedKinds.size(); ++i) counts[i] = plat::LiveObjectCount(kTrackedKinds[i]);
    return counts;
}

// Colours by index: 0 transparent-grey, 1 red, 2 green, 3 blue, 4 white, 5 black, 6 yellow, 7 magenta.
inline std::vector<fixture::Rgb> Colours()
{
    return {{128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255},
            {255, 255, 255}, {0, 0, 0},   {255, 255, 0}, {255, 0, 255}};
}
inline constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                          kWhite = RGB(255, 255, 255), kYellow = RGB(255, 255, 0), kMagenta = RGB(255, 0, 255);

// Gives each test a visible host window with a child control to put a picture window on, and
// records the live object counts beforehand. Tests feed pictures through Load, read the drawn
// pixels through Surface, and can call ExpectNothingLeft at the end to compare the counts again.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::ClearFaults();
        // Taken before the host and control exist, so ExpectNothingLeft can hold only after a test
        // has destroyed both windows.
        baseline = LiveCounts();
        host = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr, nullptr,
                               nullptr);
        ASSERT_NE(host, nullptr);
        // For a WS_CHILD window the menu argument is the control's identifier, here 1000.
        // Destroying the host destroys this control too.
        control = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 10, 10, 45, 19, host,
                                  reinterpret_cast<HMENU>(1000), nullptr, nullptr);
        ASSERT_NE(control, nullptr);
    }

    void TearDown() override
    {
        plat::ClearFaults();
        // A test may already have destroyed the host itself, for instance before
        // ExpectNothingLeft.
        if (host && IsWindow(host)) DestroyWindow(host);
    }

    // Loads the bytes into the window through a block that is freed right after the load.
    BOOL Load(CAnimoraWnd& w, const std::vector<std::uint8_t>& bytes)
    {
        HGLOBAL block = BlockWith(bytes);
        BOOL loaded = w.LoadFromMemory(block, static_cast<DWORD>(bytes.size()));
        GlobalFree(block);
        return loaded;
    }

    plat::testing::PixelImage Surface(const CAnimoraWnd& w) const
    {
        auto image = plat::testing::ReadDc(w.surfaceDc);
        // A failed read is recorded here and an empty image returned, so the caller carries on
        // without dereferencing an empty optional.
        EXPECT_TRUE(image.has_value());
        return image ? *image : plat::testing::PixelImage{};
    }

    void ExpectNothingLeft()
    {
        auto now = LiveCounts();
        for (std::size_t i = 0; i < kTrackedKinds.size(); ++i)
            EXPECT_EQ(now[i], baseline[i]) << "live " << plat::ObjectKindName(kTrackedKinds[i]) << " objects";
    }

    std::array<int, kTrackedKinds.size()> baseline{};
    HWND host = nullptr;
    HWND control = nullptr;
};

}  // namespace harness
