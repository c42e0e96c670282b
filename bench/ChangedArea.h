// How much of a picture changes per second while it plays: the measure against which the
// bytes a display sends are judged. Read from the file's own frame rectangles, delays and
// disposals, as the picture window plays them.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

// Pixels per second that change on the screen while the animation loops: each frame its own
// rectangle, grown by the rectangle that the previous frame's disposal (background or
// previous) gave back, and the whole logical screen where a loop starts again (the window
// clears it then); over one loop's nominal time. 0 for a file with fewer than two frames.
double ChangedPixelsPerSecond(const std::vector<std::uint8_t>& gif);

}  // namespace bench
