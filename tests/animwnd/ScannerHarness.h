// What the scanner tests share: the source in a heap block of exactly its size (so that
// AddressSanitizer sees any read past sourceSize), the scanner fields set the way loading
// sets them (both from tests/support, shared with the fuzzer and the benchmarks), and whole
// passes of counting and extraction.
#pragma once

#include "animwnd/AnimoraWnd.h"
#if !defined(_WIN32)
#include "platform/core/Object.h"
#endif
#include "tests/support/ExactBlock.h"
#include "tools/support/ScannerPriming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace scanner_test {

using Bytes = std::vector<std::uint8_t>;

struct Extracted {
    Bytes stream;
    DWORD streamSize = 0;
    DWORD delay = 0;
    DWORD disposal = 0;
    SIZE size{};
    POINT position{};
    DWORD offsetAfter = 0;  // blockOffset after the call
};

// Written into the outputs before each call, to tell which ones the call wrote.
constexpr LONG kUntouched = -12345;
constexpr DWORD kUntouchedWord = 0xDEADBEEF;

inline std::optional<Extracted> ExtractNext(CAnimoraWnd& wnd)
{
    Extracted out;
    out.delay = kUntouchedWord;
    out.disposal = kUntouchedWord;
    out.size = {kUntouched, kUntouched};
    out.position = {kUntouched, kUntouched};
    out.streamSize = kUntouchedWord;
    HGLOBAL block = wnd.ExtractFrameStream(out.streamSize, out.delay, out.size, out.position, out.disposal);
    out.offsetAfter = wnd.blockOffset;
    if (!block) return std::nullopt;
    EXPECT_EQ(::GlobalSize(block), out.streamSize) << "the block is allocated with exactly the stream size";
    const BYTE* bytes = static_cast<const BYTE*>(block);
    out.stream.assign(bytes, bytes + out.streamSize);
    ::GlobalFree(block);
    return out;
}

// A whole extraction pass from the first block, the way loading runs it.
inline std::vector<Extracted> ExtractAll(CAnimoraWnd& wnd)
{
    wnd.RewindBlocks();
    std::vector<Extracted> all;
    while (auto next = ExtractNext(wnd)) all.push_back(std::move(*next));
    return all;
}

// A whole counting pass from the first block.
inline int CountFrames(CAnimoraWnd& wnd)
{
    wnd.RewindBlocks();
    int count = 0;
    while (wnd.SkipFrameBlocks()) ++count;
    return count;
}

// The stand-in's count of live global blocks; the scanner's tests also run on Windows, where
// the tests that need it are left out.
#if !defined(_WIN32)
inline int LiveBlocks() { return plat::LiveObjectCount(plat::ObjectKind::GlobalBlock); }
#endif

// The stream must be the source's header, screen and table, the span, and a trailer.
inline void ExpectStreamOf(const Extracted& frame, const Bytes& source, std::size_t spanStart, std::size_t spanLength)
{
    const std::size_t header = 13 + fixture::ColorTableBytesOf(source);
    ASSERT_EQ(frame.stream.size(), header + spanLength + 1);
    EXPECT_EQ(frame.streamSize, frame.stream.size());
    EXPECT_TRUE(std::equal(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(header), frame.stream.begin()))
        << "header, screen and global table are copied unchanged";
    EXPECT_TRUE(std::equal(source.begin() + static_cast<std::ptrdiff_t>(spanStart),
                           source.begin() + static_cast<std::ptrdiff_t>(spanStart + spanLength),
                           frame.stream.begin() + static_cast<std::ptrdiff_t>(header)))
        << "the span from offset " << spanStart << " is copied unchanged";
    EXPECT_EQ(frame.stream.back(), 0x3B);
}

// A window whose scanner reads `source`, set up the way loading sets it up.
class ScannerTest : public testing::Test {
protected:
    void Load(const Bytes& bytes)
    {
        source.emplace(bytes);
        fixture::PrimeScanner(wnd, source->Bytes());
    }

    // The scanner at `offset` of a source holding only `bytes`.
    void LoadAt(const Bytes& bytes, DWORD offset)
    {
        Load(bytes);
        wnd.colorTableBytes = 0;
        wnd.blockOffset = offset;
    }

    void TearDown() override { wnd.sourceData = nullptr; }

    std::optional<fixture::ExactBlock> source;
    CAnimoraWnd wnd;
};

}  // namespace scanner_test
