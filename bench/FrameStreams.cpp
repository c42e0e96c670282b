#include "bench/FrameStreams.h"

#include "animwnd/AnimoraWnd.h"
#include "bench/TargetRules.h"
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
        // A null block ends the walk; the frames cut before it are kept.
        if (!block) break;
        FrameStream stream;
        const auto* data = static_cast<const std::uint8_t*>(GlobalLock(block));
        // The length comes from size, since a global block may be larger than what was asked for.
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
    // Cleared so that the local window object is destroyed without a source.
    window.sourceData = nullptr;
    return streams;
}

namespace {

// The byte size of the local colour table of a single-frame stream's image; 0 when it has none.
std::int64_t LocalTableBytes(const std::vector<std::uint8_t>& s)
{
    if (s.size() < 13) return 0;
    std::size_t at = 13 + ((s[10] & 0x80) ? 3u << ((s[10] & 7) + 1) : 0u);
    while (at < s.size() && s[at] == 0x21) {
        at += 2;
        while (at < s.size() && s[at] != 0) at += s[at] + 1u;
        ++at;
    }
    if (at + 10 > s.size() || s[at] != 0x2C) return 0;
    const std::uint8_t packed = s[at + 9];
    return (packed & 0x80) ? std::int64_t{3} << ((packed & 7) + 1) : 0;
}

}  // namespace

void Describe(BenchInput& input)
{
    const auto& b = input.bytes;
    if (b.size() >= 10) {
        input.screenWidth = b[6] | (b[7] << 8);
        input.screenHeight = b[8] | (b[9] << 8);
    }
    input.frames = 0;
    input.framePixels = 0;
    input.localTableBytes = 0;
    for (const FrameStream& stream : ExtractFrameStreams(b)) {
        ++input.frames;
        input.framePixels += static_cast<std::int64_t>(stream.width) * stream.height;
        input.localTableBytes += LocalTableBytes(stream.bytes);
    }
    input.judged = ClassOf(input.bytes.size(), input.framePixels);
}

}  // namespace bench
