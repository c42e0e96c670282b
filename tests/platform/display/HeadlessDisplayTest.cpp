// The headless screen as a compositor: what it shows of windows that reach past its edges.
#include "platform/display/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using plat::display::HeadlessDisplay;

HWND Handle(std::uintptr_t n) { return reinterpret_cast<HWND>(n); }

TEST(HeadlessDisplay, AWindowFarLargerThanTheScreenKeepsOnlyWhatTheScreenShows)
{
    // 100,000 pixels a side would be 40 GB kept whole; only the screen's 64 x 48 can show.
    HeadlessDisplay display(64, 48, RGB(0, 0, 255));
    const std::uint32_t desktop = 0x0000FF;
    const RECT rect{-50000, -50000, 50000, 50000};
    display.CreateSurface(Handle(1), rect);
    display.ConfigureSurface(Handle(1), rect, true);

    // A patch over the screen's top-left corner, in the window's coordinates, and one that
    // lies off the screen entirely.
    plat::gdi::PixelBuffer patch(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) patch.Row(y)[x] = 0x010000u * static_cast<std::uint32_t>(y) + static_cast<std::uint32_t>(x) + 1;
    display.Present(Handle(1), patch, POINT{49995, 49995});
    display.Present(Handle(1), patch, POINT{10, 10});

    std::vector<std::uint32_t> screen;
    SIZE size{};
    ASSERT_TRUE(display.CopyScreen(screen, size));
    ASSERT_EQ(size.cx, 64);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(screen[static_cast<std::size_t>(y) * 64 + x], patch.Row(y + 5)[x + 5]) << x << "," << y;
    EXPECT_EQ(screen[5], 0u) << "right of the patch: the window's undrawn pixels";

    // Moved so that its other corner is on the screen: what shows there is drawn anew.
    const RECT moved{-99990, -99990, 10, 10};
    display.ConfigureSurface(Handle(1), moved, true);
    display.Present(Handle(1), patch, POINT{99990, 99990});
    ASSERT_TRUE(display.CopyScreen(screen, size));
    EXPECT_EQ(screen[0], patch.Row(0)[0]);
    EXPECT_EQ(screen[9 * 64 + 9], patch.Row(9)[9]);
    EXPECT_EQ(screen[10], desktop) << "the desktop right of the window";
}

}  // namespace
