// Sweeps over every GIF fixture and demo GIF: every prefix of the file, and single-byte
// changes in its first 64 bytes and in the header of each block, each loaded and played for a
// few frames. Nothing may crash, stall, leak or hold more than the budget, and the frames that
// lie wholly before the damage still load.
//
// Sized for CI: each sweep makes at most ANIMORA_SWEEP_LOADS loads a file (default 4000, 400
// under a sanitizer). A small file gets every prefix and every change; a larger one gets
// prefixes at an even stride and at block boundaries, and the changes in its first 64 bytes and
// in the headers of blocks spread evenly over it. Each byte gets the changes most likely to
// mislead a reader (0x00, 0xFF, flipped low and high bits, one up and one down, the block
// introducers); ANIMORA_SWEEP_ALL_VALUES=1 tries all 255 others.
#include "tests/hostile/HostileFiles.h"
#include "tests/hostile/HostileTest.h"
#include "tests/support/LoadAndPlay.h"
#include "tools/support/ScannerPriming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A budget far below the default keeps sweeps over the hostile seeds quick (their first frames
// do not fit, so nothing of their size is decoded); the demo's GIFs need under 3 MiB.
constexpr ULONGLONG kSweepBudget = ULONGLONG{8} << 20;
constexpr std::size_t kFramesToPlay = 3;

std::size_t LoadsPerFile()
{
    if (const char* text = std::getenv("ANIMORA_SWEEP_LOADS")) return static_cast<std::size_t>(std::max(std::atol(text), 1L));
    return hostile::UnderSanitizer() ? 400 : 4000;
}

// At most `count` of the values, spread evenly, the first and the last among them.
template <class T>
std::vector<T> Spread(const std::vector<T>& values, std::size_t count)
{
    if (values.size() <= count || count < 2) return values;
    std::vector<T> kept;
    for (std::size_t i = 0; i < count; ++i) kept.push_back(values[i * (values.size() - 1) / (count - 1)]);
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return kept;
}

bool AllValues()
{
    const char* text = std::getenv("ANIMORA_SWEEP_ALL_VALUES");
    return text && std::string(text) == "1";
}

// How a GIF is laid out, as the window's scanner sees it.
struct Layout {
    bool gif = false;
    std::size_t firstBlock = 0;
    std::vector<std::size_t> frameEnds;  // offset after each frame's final block
    struct Block {
        std::size_t offset;
        std::size_t headerBytes;
        bool operator==(const Block&) const = default;
    };
    std::vector<Block> blocks;
};

Layout LayoutOf(const Bytes& bytes)
{
    Layout layout;
    layout.gif = bytes.size() >= 13 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F';
    if (!layout.gif) return layout;
    CAnimoraWnd scanner;
    fixture::PrimeScanner(scanner, bytes);
    scanner.RewindBlocks();
    layout.firstBlock = scanner.blockOffset;
    while (scanner.SkipFrameBlocks()) layout.frameEnds.push_back(scanner.blockOffset);
    scanner.RewindBlocks();
    for (;;) {
        const std::size_t at = scanner.blockOffset;
        std::size_t header = 0;
        switch (scanner.BlockKindAt()) {
        case GifBlockKind::ApplicationExtension: header = 15; break;
        case GifBlockKind::CommentExtension: header = 3; break;
        case GifBlockKind::GraphicControlExtension: header = 8; break;
        case GifBlockKind::PlainTextExtension: header = 16; break;
        case GifBlockKind::ImageDescriptor: header = 12; break;
        case GifBlockKind::Trailer: header = 1; break;
        default: break;
        }
        if (header) layout.blocks.push_back({at, std::min(header, bytes.size() - at)});
        if (!scanner.SkipBlock()) break;
    }
    scanner.sourceData = nullptr;
    return layout;
}

class DamageSweep : public hostile::HostileTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        hostile::HostileTest::SetUp();
        bytes = hostile::ReadFixture(GetParam());
        ASSERT_FALSE(bytes.empty());
        layout = LayoutOf(bytes);
        const fixture::LoadOutcome whole = Play(bytes);
        // Only where every frame counted decodes can the frames before the damage be told.
        intact = layout.gif && whole.loaded && layout.frameEnds.size() >= 2 && whole.frames == layout.frameEnds.size();
    }

    fixture::LoadOutcome Play(const Bytes& input)
    {
        const fixture::LoadOutcome outcome = fixture::LoadAndPlay(host, input, kFramesToPlay, *waits, kSweepBudget);
        EXPECT_FALSE(outcome.stalled);
        EXPECT_LE(outcome.heldImageBytes, kSweepBudget);
        if (outcome.loaded) {
            EXPECT_TRUE(outcome.singlePicture || outcome.frames > 0);
        }
        return outcome;
    }

    // The frames that end at or before `offset` must all be there.
    void ExpectFramesBefore(std::size_t offset, const fixture::LoadOutcome& outcome, bool exact)
    {
        if (!intact) return;
        const auto whole = static_cast<std::size_t>(
            std::upper_bound(layout.frameEnds.begin(), layout.frameEnds.end(), offset) - layout.frameEnds.begin());
        if (whole >= 2) {
            if (exact)
                EXPECT_EQ(outcome.frames, whole);
            else
                EXPECT_GE(outcome.frames, whole);
        } else if (whole == 1) {
            EXPECT_TRUE(outcome.loaded);
        }
    }

    Bytes bytes;
    Layout layout;
    bool intact = false;
};

TEST_P(DamageSweep, EveryPrefixLoadsWhatItHolds)
{
    const std::size_t limit = LoadsPerFile();
    std::set<std::size_t> lengths;
    if (bytes.size() <= limit) {
        for (std::size_t n = 0; n < bytes.size(); ++n) lengths.insert(n);
    } else {
        // Half at an even stride, half where blocks and frames begin and end.
        const std::size_t stride = (bytes.size() + limit / 2 - 1) / (limit / 2);
        for (std::size_t n = 0; n < bytes.size(); n += stride) lengths.insert(n);
        std::set<std::size_t> boundaries;
        for (const Layout::Block& b : layout.blocks)
            for (std::size_t n : {b.offset, b.offset + 1, b.offset + b.headerBytes}) boundaries.insert(n);
        for (std::size_t end : layout.frameEnds)
            for (std::size_t n : {end - 1, end}) boundaries.insert(n);
        for (std::size_t n : Spread(std::vector<std::size_t>(boundaries.begin(), boundaries.end()), limit / 2))
            if (n < bytes.size()) lengths.insert(n);
    }

    for (const std::size_t n : lengths) {
        SCOPED_TRACE(testing::Message() << "the first " << n << " bytes");
        const Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        const fixture::LoadOutcome outcome = Play(prefix);
        ExpectFramesBefore(n, outcome, true);
        if (HasFailure()) return;
    }
    ExpectNothingLeft();
}

TEST_P(DamageSweep, SingleByteChangesInTheHeadersLoseNoFrameBeforeThem)
{
    const bool all = AllValues();
    const std::size_t perByte = all ? 255 : 9;
    const std::size_t headBytes = std::min<std::size_t>(64, bytes.size());
    std::set<std::size_t> positions;
    for (std::size_t i = 0; i < headBytes; ++i) positions.insert(i);
    // The blocks whose headers fit in what is left, spread over the file.
    const std::size_t room = LoadsPerFile() / perByte > headBytes ? LoadsPerFile() / perByte - headBytes : 0;
    std::size_t headerBytes = 0;
    for (const Layout::Block& b : layout.blocks) headerBytes += b.headerBytes;
    const std::size_t blockCount =
        headerBytes <= room ? layout.blocks.size() : room * layout.blocks.size() / std::max<std::size_t>(headerBytes, 1);
    for (const Layout::Block& b : Spread(layout.blocks, std::max<std::size_t>(blockCount, 2)))
        for (std::size_t i = 0; i < b.headerBytes; ++i) positions.insert(b.offset + i);

    for (const std::size_t at : positions) {
        const std::uint8_t original = bytes[at];
        std::set<std::uint8_t> values;
        if (all) {
            for (int v = 0; v < 256; ++v) values.insert(static_cast<std::uint8_t>(v));
        } else {
            values = {0x00, 0xFF, static_cast<std::uint8_t>(original ^ 0x01), static_cast<std::uint8_t>(original ^ 0x80),
                      static_cast<std::uint8_t>(original + 1), static_cast<std::uint8_t>(original - 1), 0x21, 0x2C, 0x3B};
        }
        values.erase(original);
        Bytes damaged = bytes;
        for (const std::uint8_t value : values) {
            SCOPED_TRACE(testing::Message() << "byte " << at << " set to " << int{value});
            damaged[at] = value;
            const fixture::LoadOutcome outcome = Play(damaged);
            // A change inside the header or the colour table may move every block.
            if (at >= layout.firstBlock) ExpectFramesBefore(at, outcome, false);
            if (HasFailure()) return;
        }
    }
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DamageSweep, ::testing::ValuesIn(hostile::SweepFixtures()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return hostile::TestName(info.param); });

}  // namespace
