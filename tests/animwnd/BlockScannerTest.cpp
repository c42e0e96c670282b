// Kinds and lengths of single blocks, and the bounds the scanner must keep: every case runs
// on a source block that ends exactly where the bytes end.
#include "tests/animwnd/ScannerHarness.h"

#include "tools/support/GifBuilder.h"

#include <string>

namespace {

using scanner_test::Bytes;
using scanner_test::ScannerTest;

// Taking a list of Bytes lets the case tables mix named blocks with plain brace lists such as
// {0x3B}.
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The parentheses matter: they select the count-and-value constructor, whereas braces would mean a
// list of two elements.
Bytes Filler(std::size_t n, std::uint8_t value = 0x55) { return Bytes(n, value); }

// Image descriptor: introducer, left, top, width, height, packed byte.
Bytes Descriptor(std::uint8_t packed) { return {0x2C, 1, 0, 2, 0, 3, 0, 4, 0, packed}; }

// The length counts size bytes and terminator too: (1 + 3) + (1 + 2) + 1 = 8.
const Bytes kChain = {3, 'a', 'b', 'c', 2, 'd', 'e', 0};  // length 8
// 14 bytes: introducer, label, size byte and 11 bytes of identifier, so a sub-block chain appended
// to it starts at offset 14.
const Bytes kAppFixed = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
// 15 bytes: introducer, label, size byte and 12 bytes of fields; with kChain appended the block is
// 15 + 8 = 23 long.
const Bytes kPlainFixed = {0x21, 0x01, 12, 0, 0, 0, 0, 8, 0, 8, 0, 8, 8, 1, 0};

struct BlockCase {
    const char* name;
    Bytes bytes;
    GifBlockKind kind;
    int length;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BlockCase. Without it, a failure would print the raw bytes instead of the case name.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class BlockAtStart : public ScannerTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(BlockAtStart, KindLengthAndSkip)
{
    const BlockCase& c = GetParam();
    LoadAt(c.bytes, 0);
    EXPECT_EQ(wnd.BlockKindAt(), c.kind);
    EXPECT_EQ(wnd.BlockLengthAt(), c.length);
    // Both 0 and -1 must refuse the skip; adding either to the offset would leave a walk stuck or
    // send it backwards.
    EXPECT_EQ(wnd.SkipBlock(), c.length > 0 ? TRUE : FALSE);
    EXPECT_EQ(wnd.blockOffset, c.length > 0 ? static_cast<DWORD>(c.length) : 0u) << "a refused skip leaves the offset";
}

using K = GifBlockKind;

// Expected lengths are sums of parts. An image is 10 descriptor bytes, the local table, 1 code
// size byte and the chain: packed byte 0x81 gives 3 * 2^(1+1) = 12 table bytes, so 10 + 12 + 1 + 8
// = 31, and 0xC7 gives 768, so 787. In 0x67 the top bit is clear, so there is no table although
// the low bits are set. Bytes after a block do not count: Comment is 2 + 8 = 10 without its
// trailing 0x3B. Fixed parts keep their length whatever their size byte says.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockAtStart,
    testing::Values(
        BlockCase{"EmptySource", {}, K::Unrecognised, -1},
        BlockCase{"IntroducerAsLastByte", {0x21}, K::Unrecognised, -1},
        BlockCase{"LabelZero", {0x21, 0x00, 0x00}, K::Unrecognised, -1},
        BlockCase{"LabelTwo", {0x21, 0x02, 0x00}, K::Unrecognised, -1},
        BlockCase{"LabelF8", {0x21, 0xF8, 4, 0, 0, 0, 0, 0}, K::Unrecognised, -1},
        BlockCase{"ZeroByte", {0x00, 0x3B}, K::Unrecognised, -1},
        BlockCase{"OtherByte", {0x2D, 0x3B}, K::Unrecognised, -1},
        BlockCase{"Trailer", {0x3B}, K::Trailer, 1},
        BlockCase{"TrailerBeforeMore", {0x3B, 0x3B, 0x00}, K::Trailer, 1},
        BlockCase{"EmptyComment", {0x21, 0xFE, 0x00}, K::CommentExtension, 3},
        BlockCase{"Comment", Join({{0x21, 0xFE}, kChain, {0x3B}}), K::CommentExtension, 10},
        BlockCase{"CommentLabelOnly", {0x21, 0xFE}, K::CommentExtension, 0},
        BlockCase{"CommentCutInChain", {0x21, 0xFE, 3, 'a', 'b', 'c'}, K::CommentExtension, 0},
        BlockCase{"CommentSizeByteBeyondEnd", {0x21, 0xFE, 200, 'a', 0}, K::CommentExtension, 0},
        BlockCase{"Gce", {0x21, 0xF9, 4, 0x09, 10, 0, 0, 0}, K::GraphicControlExtension, 8},
        BlockCase{"GceSizeByte5", {0x21, 0xF9, 5, 0x09, 10, 0, 0, 0, 0x3B}, K::GraphicControlExtension, 8},
        BlockCase{"GceSizeByte0", {0x21, 0xF9, 0, 0x3B, 0, 0, 0, 0}, K::GraphicControlExtension, 8},
        BlockCase{"GceSevenBytes", {0x21, 0xF9, 4, 0x09, 10, 0, 0}, K::GraphicControlExtension, 0},
        BlockCase{"Application", Join({kAppFixed, {3, 1, 0, 0, 0}}), K::ApplicationExtension, 19},
        BlockCase{"AppSizeByte10", Join({{0x21, 0xFF, 10}, Filler(11), {3, 1, 0, 0, 0}}), K::ApplicationExtension, 19},
        // A size byte of 3 would put the chain at offset 6; it is still read at 14.
        BlockCase{"AppSizeByte3", Join({{0x21, 0xFF, 3}, Filler(11, 0), kChain}), K::ApplicationExtension, 22},
        BlockCase{"ApplicationEmptyChain", Join({kAppFixed, {0}}), K::ApplicationExtension, 15},
        BlockCase{"ApplicationFixedPartOnly", kAppFixed, K::ApplicationExtension, 0},
        BlockCase{"ApplicationCutInFixedPart", {0x21, 0xFF, 11, 'N'}, K::ApplicationExtension, 0},
        BlockCase{"PlainText", Join({kPlainFixed, kChain}), K::PlainTextExtension, 23},
        BlockCase{"PlainTextSizeByte13", Join({{0x21, 0x01, 13}, Filler(12, 0), {0}}), K::PlainTextExtension, 16},
        BlockCase{"PlainTextCutInChain", Join({kPlainFixed, {3, 'a'}}), K::PlainTextExtension, 0},
        BlockCase{"ImageNoLocalTable", Join({Descriptor(0x00), {2}, kChain}), K::ImageDescriptor, 19},
        BlockCase{"ImageInterlacedSortedNoTable", Join({Descriptor(0x67), {2}, kChain}), K::ImageDescriptor, 19},
        BlockCase{"ImageLocalTable12", Join({Descriptor(0x81), Filler(12), {2}, kChain}), K::ImageDescriptor, 31},
        BlockCase{"ImageLocalTable6", Join({Descriptor(0x80), Filler(6), {2}, kChain}), K::ImageDescriptor, 25},
        BlockCase{"ImageLocalTable768", Join({Descriptor(0xC7), Filler(768), {8}, kChain}), K::ImageDescriptor, 787},
        BlockCase{"ImageEmptyChain", Join({Descriptor(0x00), {2, 0}}), K::ImageDescriptor, 12},
        BlockCase{"ImagePackedByteMissing", {0x2C, 1, 0, 2, 0, 3, 0, 4, 0}, K::ImageDescriptor, 0},
        BlockCase{"ImageCodeSizeMissing", Descriptor(0x00), K::ImageDescriptor, 0},
        BlockCase{"ImageChainCutOff", Join({Descriptor(0x00), {2, 5, 1, 2, 3}}), K::ImageDescriptor, 0},
        BlockCase{"ImageCutInLocalTable", Join({Descriptor(0x81), Filler(11)}), K::ImageDescriptor, 0},
        // The last size byte points exactly at the end: the terminator is missing.
        BlockCase{"ImageTerminatorMissing", Join({Descriptor(0x00), {2, 2, 1, 2}}), K::ImageDescriptor, 0}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

struct ChainCase {
    const char* name;
    Bytes bytes;
    DWORD position;
    int length;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class Chain : public ScannerTest, public testing::WithParamInterface<ChainCase> {};

TEST_P(Chain, Length)
{
    const ChainCase& c = GetParam();
    LoadAt(c.bytes, 0);
    // The start is passed in and differs from blockOffset, which stays at 0 here.
    EXPECT_EQ(wnd.SubBlockChainLength(c.position), c.length);
}

// Covers the largest possible size byte, which would turn into -1 if it were read as signed. The
// length is 1 + 255 + 1 + 1 + 1 = 259.
Bytes LongChain()
{
    Bytes chain = {255};
    // Growing to 256 keeps the size byte already there and adds exactly the 255 data bytes it
    // announces.
    chain.resize(256, 0x77);
    chain.push_back(1);
    chain.push_back(0x77);
    chain.push_back(0);
    return chain;
}

// Starting at 4, the chain is 1 + 2 + 1 = 4 bytes long. In NoTerminator the sub-block ends exactly
// at the end of the source, so the next size byte would lie outside; in SizeBytePastTheEnd 9 data
// bytes are announced and only 3 follow.
INSTANTIATE_TEST_SUITE_P(
    Chains, Chain,
    testing::Values(ChainCase{"LoneTerminator", {0x00}, 0, 1},
                    ChainCase{"TwoSubBlocks", kChain, 0, 8},
                    ChainCase{"FullSizeSubBlock", LongChain(), 0, 259},
                    ChainCase{"FromTheMiddle", kChain, 4, 4},
                    ChainCase{"AtTheEnd", kChain, 8, 0},
                    ChainCase{"BeyondTheEnd", kChain, 100, 0},
                    ChainCase{"EmptySource", {}, 0, 0},
                    ChainCase{"NoTerminator", {2, 1, 2}, 0, 0},
                    ChainCase{"SizeBytePastTheEnd", {9, 1, 2, 0}, 0, 0}),
    [](const testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST_F(ScannerTest, RewindSkipsHeaderScreenAndGlobalTable)
{
    for (int entries : {0, 2, 4, 8, 16, 32, 64, 128, 256}) {
        fixture::GifBuilder gif;
        if (entries) gif.GlobalTable(entries);
        Load(gif.Build());
        // A leftover offset, to show that rewinding computes the position afresh instead of moving
        // on from the old one.
        wnd.blockOffset = 99;
        wnd.RewindBlocks();
        // 6 header bytes and 7 screen bytes make 13, and each table entry adds 3: 4 entries give
        // 25, 256 give 781.
        EXPECT_EQ(wnd.blockOffset, 13u + 3u * static_cast<DWORD>(entries));
        EXPECT_EQ(wnd.BlockKindAt(), GifBlockKind::Trailer);
    }
}

TEST_F(ScannerTest, WalksAFileBlockByBlockAndStopsAtItsEnd)
{
    fixture::GifFile file = fixture::GifBuilder()
                                .GlobalTable(4)
                                .Loop(0)
                                .Comment("hello")
                                .Frame({.delay = 1}, {.width = 3, .height = 2, .localTable = 4})
                                .PlainText({})
                                .NoTrailer()
                                .BuildFile();
    Load(file.bytes);
    wnd.RewindBlocks();
    // The first three entries lie before the point where RewindBlocks lands, so the walk starts at
    // index 3.
    for (std::size_t i = 3; i < file.blocks.size(); ++i) {
        // These are ASSERTs because each step builds on the last: one wrong offset would make all
        // later comparisons meaningless.
        ASSERT_EQ(wnd.blockOffset, file.blocks[i].offset);
        ASSERT_EQ(wnd.BlockLengthAt(), static_cast<int>(file.blocks[i].length));
        ASSERT_TRUE(wnd.SkipBlock());
    }
    // The offset now equals sourceSize: nothing is read there.
    EXPECT_EQ(wnd.blockOffset, wnd.sourceSize);
    EXPECT_EQ(wnd.BlockKindAt(), GifBlockKind::Unrecognised);
    EXPECT_EQ(wnd.BlockLengthAt(), -1);
    EXPECT_FALSE(wnd.SkipBlock());
    EXPECT_EQ(wnd.blockOffset, wnd.sourceSize);
}

TEST_F(ScannerTest, SkippingTheLastByteReachesSourceSize)
{
    Bytes gif = fixture::GifBuilder().Build();  // header, screen, trailer
    Load(gif);
    wnd.RewindBlocks();
    ASSERT_EQ(wnd.BlockKindAt(), GifBlockKind::Trailer);
    // The block ends exactly at the end of the source, so the bounds check has to accept offset +
    // length == sourceSize: 13 + 1 = 14.
    EXPECT_TRUE(wnd.SkipBlock());
    EXPECT_EQ(wnd.blockOffset, 14u);
    EXPECT_EQ(wnd.blockOffset, wnd.sourceSize);
}

TEST_F(ScannerTest, NothingIsSkippedWithoutASource)
{
    wnd.sourceData = nullptr;
    // The size stays non-zero and the offset lies inside it, so only a check of the pointer itself
    // can prevent a read.
    wnd.sourceSize = 100;
    wnd.blockOffset = 13;
    EXPECT_FALSE(wnd.SkipBlock());
    EXPECT_EQ(wnd.blockOffset, 13u);
    EXPECT_FALSE(wnd.SkipFrameBlocks());
    // The sevens are markers: an output that still holds 7 afterwards was not written.
    DWORD streamSize = 7, delay = 7, disposal = 7;
    SIZE size{7, 7};
    POINT position{7, 7};
    EXPECT_EQ(wnd.ExtractFrameStream(streamSize, delay, size, position, disposal), nullptr);
    EXPECT_EQ(disposal, 7u) << "no output is written";
    EXPECT_EQ(delay, 7u);
}

}  // namespace
