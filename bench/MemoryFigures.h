// What one memory probe measured, and the line of text a probe process hands it back in.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct MemoryFigures {
    bool ok = false;
    std::string error;
    int frames = 0;
    // What the decoder's own structures say they hold: for the picture window, the pictures'
    // image bytes plus the surface's pixels.
    std::int64_t accounted = 0;
    std::int64_t pictureBytes = 0;
    std::int64_t surfaceBytes = 0;
    // The allocator's own count of bytes in use (mallinfo2), after the load minus before.
    std::int64_t heap = 0;
    // The most bytes in use at any moment of the load, above the count before it, from the
    // probe's own wrapping of the allocation functions.
    std::int64_t heapPeak = 0;
    // The growth of the platform's window image of the control during the load (picture
    // window only), which both heap figures include.
    std::int64_t windowImage = 0;
    // Resident set: its peak during the load and what is left after, above the baseline.
    std::int64_t peakRss = 0;
    std::int64_t rss = 0;
};

std::string FormatFigures(const MemoryFigures& figures);
MemoryFigures ParseFigures(const std::string& text);

}  // namespace bench
