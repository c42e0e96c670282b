// A picture handed to a window system as it stands: a window's icon or the pointer's shape.
#pragma once

#include "platform/win32/WinTypes.h"

#include <cstdint>
#include <span>

namespace plat::display {

struct ArgbImage {
    int width = 0;
    int height = 0;
    // width * height pixels, 0xAARRGGBB with straight alpha, rows top-down. Borrowed for the
    // call only: a backend copies what it keeps.
    std::span<const std::uint32_t> argb;
    POINT hotSpot{0, 0};  // a pointer's
    // A system cursor's names in a desktop cursor theme ("left_ptr", ...), best first, null
    // ended; null for a picture of the program's own, which is shown as drawn.
    const char* const* themeNames = nullptr;
};

}  // namespace plat::display
