// What tests read of windows and of the screen.
//
// Both return copies as PixelImage (COLORREF values, rows top-down; see GdiReadback.h), so a
// test compares with RGB() and never holds a lock.
//
//     HWND w = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE | SS_BLACKRECT,
//                              10, 20, 30, 40, nullptr, nullptr, nullptr, nullptr);
//     plat::testing::PumpMessages(w);                       // paints it
//     EXPECT_TRUE(plat::testing::WindowPixels(w)->AllEqual(RGB(0, 0, 0)));
//     auto screen = plat::testing::CaptureScreen();
//     EXPECT_TRUE(plat::testing::Crop(*screen, RECT{10, 20, 40, 60}).AllEqual(RGB(0, 0, 0)));
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/testing/GdiReadback.h"

#include <optional>

namespace plat::testing {

// The window's client-area pixels: what its DCs draw into. Nothing when the handle is no
// window.
std::optional<PixelImage> WindowPixels(HWND window);

// What the display shows: visible top-level windows, frames and children included, over the
// desktop. Nothing when the display backend cannot be read back (the headless one can).
std::optional<PixelImage> CaptureScreen();

// The part of an image inside the rectangle (clipped to the image).
PixelImage Crop(const PixelImage& image, const RECT& area);

}  // namespace plat::testing
