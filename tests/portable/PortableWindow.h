// What the tests of this folder share. They are built twice from these sources: against the
// stand-in on Linux, and for Windows, where they run under Wine on the real GDI and OLE
// picture objects. So they use nothing but the Win32 API, the kit and the product: no test
// hook of the stand-in, no object counts, no fault injection.
#pragma once

#include "tests/support/PictureWindowTest.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace portable {

using Bytes = std::vector<std::uint8_t>;
using fixture::Colours;
using fixture::kBlack;
using fixture::kBlue;
using fixture::kGreen;
using fixture::kMagenta;
using fixture::kRed;
using fixture::kWhite;
using WindowTest = fixture::PictureWindowTest;

// A pixel of the window's surface, read under the lock the animation thread draws it under.
inline COLORREF SurfacePixel(CAnimoraWnd& w, int x, int y)
{
    std::lock_guard<std::mutex> guard(w.surfaceLock);
    return ::GetPixel(w.surfaceDc, x, y);
}

// A GIF of `frames` frames over the whole width x height screen, frame i red, green or blue
// by i % 3, each with the delay and disposal given.
inline Bytes SolidFrames(int width, int height, int frames, std::uint16_t delay, int disposal)
{
    fixture::GifBuilder gif;
    gif.Screen(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)).GlobalTable(Colours()).Loop(0);
    for (int i = 0; i < frames; ++i)
        gif.Frame({.disposal = disposal, .delay = delay},
                  fixture::SolidImage(0, 0, width, height, static_cast<std::uint8_t>(fixture::kRedIndex + i % 3)));
    return gif.Build();
}

}  // namespace portable
