#include "bench/FrameStreams.h"

#include "animwnd/AnimoraWnd.h"
#include "tools/support/ScannerPriming.h"

#include <cstring>

namespace bench {

std::vector<FrameStream> ExtractFrameStreams(const std::vector<std::uint8_t>& gif)
{
    std::vector<FrameStream> streams;
    if (gif.size() < 13 || std::memcmp(gif.data(), "GIF", 3) != 0) return streams;

    // The extraction needs no window handle: only the source fields that a load sets.
    CAnimoraWnd window;
    fixture::PrimeScanner(window, gif);
    window.RewindBlocks();
    for (;;) {
        DWORD size = 0, delay = 0, disposal = 0;
        SIZE frameSize{0, 0};
        POINT position{0, 0};
        HGLOBAL block = window.ExtractFrameStream(size, delay, frameSize, position, disposal);
        if (!block) break;
        FrameStream stream;
        const auto* data = static_cast<const std::uint8_t*>(GlobalLock(block));
        stream.bytes.assign(data, data + size);
        GlobalUnlock(block);
        GlobalFree(block);
        stream.width = frameSize.cx;
        stream.height = frameSize.cy;
        stream.left = position.x;
        stream.top = position.y;
        stream.delay = delay;
        stream.disposal = disposal;
        streams.push_back(std::move(stream));
    }
    window.sourceData = nullptr;
    return streams;
}

void Describe(BenchInput& input)
{
    const auto& b = input.bytes;
    if (b.size() >= 10) {
        input.screenWidth = b[6] | (b[7] << 8);
        input.screenHeight = b[8] | (b[9] << 8);
    }
    input.frames = 0;
    input.framePixels = 0;
    for (const FrameStream& stream : ExtractFrameStreams(b)) {
        ++input.frames;
        input.framePixels += static_cast<std::int64_t>(stream.width) * stream.height;
    }
}

}  // namespace bench
