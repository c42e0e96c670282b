// What a picture window shows of an animation, frame after frame, played by a real
// CAnimoraWnd on the headless display of this process: the pictures that the same window
// must show on any other display, pixel for pixel.
#pragma once

#include "platform/testing/GdiReadback.h"
#include "platform/win32/WinTypes.h"

#include <vector>

namespace e2e {

// One image per frame of the "GIF" resource of this program with that id, as the window
// shows it after rendering the frame (its disposal still to come), in play order over one
// loop; empty when it does not load as an animation.
std::vector<plat::testing::PixelImage> ShownFrames(WORD gifResource);

// The index of the frame equal to `image`, or -1.
int FrameIndexOf(const std::vector<plat::testing::PixelImage>& frames, const plat::testing::PixelImage& image);

}  // namespace e2e
