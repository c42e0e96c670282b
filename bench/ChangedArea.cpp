/*
 * Reduces a GIF to one rate: the areas that change at each frame are added up over one loop and
 * divided by the loop's nominal time.
 */
#include "bench/ChangedArea.h"

#include "bench/FrameStreams.h"
#include "bench/Playback.h"

#include <algorithm>

namespace bench {

double ChangedPixelsPerSecond(const std::vector<std::uint8_t>& gif)
{
    const std::vector<FrameStream> frames = ExtractFrameStreams(gif);
    if (frames.size() < 2 || gif.size() < 10) return 0;
    // The screen size is two little-endian words at offsets 6 and 8: the bytes 40 01 (hex) read as
    // 320.
    const int screenWidth = gif[6] | (gif[7] << 8), screenHeight = gif[8] | (gif[9] << 8);
    double pixels = 0, ms = 0;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const FrameStream& f = frames[k];
        int left = f.left, top = f.top, right = f.left + f.width, bottom = f.top + f.height;
        if (k == 0) {
            left = top = 0;
            right = screenWidth;
            bottom = screenHeight;
        } else if (const FrameStream& p = frames[k - 1]; p.disposal == 2 || p.disposal == 3) {
            // This takes the box around both rectangles, gaps included: 10 x 10 frames at x = 0
            // and x = 20 count as 30 x 10 = 300 pixels.
            left = std::min(left, p.left);
            top = std::min(top, p.top);
            right = std::max(right, p.left + p.width);
            bottom = std::max(bottom, p.top + p.height);
        }
        // What lies outside the logical screen is never shown.
        left = std::max(left, 0), top = std::max(top, 0);
        right = std::min(right, screenWidth), bottom = std::min(bottom, screenHeight);
        if (right > left && bottom > top) pixels += static_cast<double>(right - left) * (bottom - top);
        ms += NominalWaitMs(f.delay);
    }
    return ms > 0 ? pixels / (ms / 1000) : 0;
}

}  // namespace bench
