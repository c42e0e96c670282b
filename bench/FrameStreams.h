// The single-frame GIF streams the picture window hands the picture service, cut by the
// window's own extraction, so the bare decoder is timed on exactly what the window decodes.
#pragma once

#include "bench/BenchInput.h"

#include <cstdint>
#include <vector>

namespace bench {

struct FrameStream {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    unsigned long delay = 0;  // hundredths of a second, all bits set for none
    unsigned long disposal = 0;
};

// Every frame the window's extraction finds, in file order; empty for a file that is no GIF.
std::vector<FrameStream> ExtractFrameStreams(const std::vector<std::uint8_t>& gif);

// Fills in the screen size, the frame count, the frames' pixel count and local colour tables,
// and the class the file would be judged in (whether it is judged is the caller's business).
void Describe(BenchInput& input);

}  // namespace bench
