// Feeds arbitrary bytes to the block scanner and the frame extraction the way loading does,
// and aborts when counting and extraction disagree or a stream is not laid out as
// promised. Reads past the source show up under AddressSanitizer: the input is copied into
// a heap block of exactly its size.
#include "animwnd/AnimoraWnd.h"
#include "tests/support/ExactBlock.h"
#include "tools/support/ScannerPriming.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void Fail(const char* what, DWORD detail)
{
    std::fprintf(stderr, "fuzz_scanner: %s (%u)\n", what, static_cast<unsigned>(detail));
    std::abort();
}

bool HasGifSignature(const BYTE* data)
{
    return std::memcmp(data, "GIF", 3) == 0 &&
           (std::memcmp(data + 3, "87a", 3) == 0 || std::memcmp(data + 3, "89a", 3) == 0);
}

void CheckStream(const BYTE* source, DWORD colorTableBytes, HGLOBAL block, DWORD streamSize, DWORD spanEnd)
{
    const DWORD header = 13 + colorTableBytes;
    if (::GlobalSize(block) != streamSize) Fail("block size differs from the stream size", streamSize);
    if (streamSize < header + 2) Fail("stream without a span", streamSize);
    const DWORD span = streamSize - header - 1;
    if (span > spanEnd || spanEnd - span < header) Fail("span does not lie behind the header", span);
    const BYTE* stream = static_cast<const BYTE*>(block);
    if (std::memcmp(stream, source, header) != 0) Fail("header, screen or table not copied", header);
    if (std::memcmp(stream + header, source + spanEnd - span, span) != 0) Fail("span not copied", span);
    if (stream[header] != 0x21 && stream[header] != 0x2C) Fail("span does not begin with a block", stream[header]);
    if (stream[streamSize - 1] != 0x3B) Fail("no trailer", streamSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Loading reads the 13 bytes of header and screen descriptor unchecked; shorter data is
    // never scanned.
    if (size < 13 || size > 0xFFFFFFF || !HasGifSignature(data)) return 0;

    static CAnimoraWnd wnd;
    const fixture::ExactBlock source({data, size});
    fixture::PrimeScanner(wnd, source.Bytes());

    wnd.RewindBlocks();
    DWORD counted = 0;
    for (DWORD last = wnd.blockOffset; wnd.SkipFrameBlocks(); last = wnd.blockOffset) {
        if (wnd.blockOffset <= last || wnd.blockOffset > wnd.sourceSize)
            Fail("counting did not move forward", wnd.blockOffset);
        ++counted;
    }
    const DWORD countStop = wnd.blockOffset;

    wnd.RewindBlocks();
    DWORD extracted = 0;
    for (;;) {
        DWORD streamSize = 0, delay = 0, disposal = 0;
        SIZE frameSize{};
        POINT position{};
        HGLOBAL block = wnd.ExtractFrameStream(streamSize, delay, frameSize, position, disposal);
        if (!block) break;
        CheckStream(source.Bytes().data(), wnd.colorTableBytes, block, streamSize, wnd.blockOffset);
        if (disposal > 7) Fail("disposal out of range", disposal);
        ::GlobalFree(block);
        ++extracted;
    }
    if (extracted != counted) Fail("counting and extraction disagree", counted);
    if (wnd.blockOffset != countStop) Fail("counting and extraction stop at different offsets", countStop);

    wnd.sourceData = nullptr;
    return 0;
}
