// The program's three GIF resources and fixtures laid out like them (same screens, tables,
// extensions and frame counts; other pixels): the offsets the resources are known for must
// come out the same whatever the artwork is.
#include "tests/animwnd/ResourceLayouts.h"
#include "tests/animwnd/ScannerHarness.h"

#include "tools/support/FileBytes.h"

#include <filesystem>
#include <functional>
#include <string>

namespace {

using fixture::BlockType;
using fixture::GifFile;
using resource_layouts::Banner;
using resource_layouts::Credit;
using resource_layouts::Title;
using scanner_test::Bytes;
using scanner_test::ExpectStreamOf;

// The artwork the program ships, read from res/.
Bytes Shipped(const char* name)
{
    // Starts from this source file's path and goes two directories up, so the shipped artwork is
    // found through the source tree and not through a copy beside the test program.
    return fixture::ReadFileBytes(std::filesystem::path(__FILE__).parent_path() / "../../res" / name);
}

// Holds what one GIF must look like to the scanner; the offsets follow from the packed screen
// byte. For 0xF7 the low three bits are 7, so the table has 2^(7+1) = 256 colours or 768 bytes,
// the first block lies at 13 + 768 = 781, and the first span follows the 19-byte loop extension at
// 800.
struct Shape {
    const char* name;
    // A function, so that the file is built or read when its test runs and not while the tests are
    // being registered.
    std::function<Bytes()> bytes;
    std::uint8_t screenPacked;
    DWORD firstBlock;
    DWORD firstSpan;
    int frames;
    LONG width;  // of every frame, except in the banner
    LONG height;
    bool commentBeforeTrailer;
};

// Google Test finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the object's bytes.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class ResourceShape : public scanner_test::ScannerTest, public testing::WithParamInterface<Shape> {};

TEST_P(ResourceShape, FramesSpansAndStreams)
{
    const Shape& shape = GetParam();
    const Bytes bytes = shape.bytes();
    ASSERT_GT(bytes.size(), 13u);
    Load(bytes);
    ASSERT_EQ(bytes[10], shape.screenPacked);

    wnd.RewindBlocks();
    EXPECT_EQ(wnd.blockOffset, shape.firstBlock);
    EXPECT_EQ(wnd.BlockKindAt(), GifBlockKind::ApplicationExtension);
    EXPECT_EQ(wnd.BlockLengthAt(), 19);
    EXPECT_EQ(scanner_test::CountFrames(wnd), shape.frames);

    // The frames follow one another: each span is a graphic control extension and its image,
    // beginning where the previous one ended.
    wnd.RewindBlocks();
    DWORD expectedStart = shape.firstSpan;
    for (int i = 0; i < shape.frames; ++i) {
        auto frame = scanner_test::ExtractNext(wnd);
        ASSERT_TRUE(frame) << "frame " << i + 1;
        // A stream is 13 bytes of header and screen, the table, the span and one trailer byte.
        // Taking away all but the span gives its length, and offsetAfter minus that length gives
        // its start in the source.
        const DWORD span = frame->streamSize - 14 - wnd.colorTableBytes;
        ASSERT_EQ(frame->offsetAfter - span, expectedStart) << "frame " << i + 1;
        ExpectStreamOf(*frame, bytes, expectedStart, span);
        // firstBlock equals the length of header, screen and table, so it is also where the span
        // begins in every stream. The control extension takes 8 bytes, which puts the image
        // separator at + 8.
        EXPECT_EQ(frame->stream[shape.firstBlock], 0x21);
        EXPECT_EQ(frame->stream[shape.firstBlock + 1], 0xF9) << "the application extension is in no stream";
        EXPECT_EQ(frame->stream[shape.firstBlock + 8], 0x2C);
        EXPECT_EQ(frame->delay, 10u);
        EXPECT_EQ(frame->disposal, 2u);
        // A count of 38 marks the banner, whose frames differ in size and position.
        if (shape.frames != 38) {
            EXPECT_EQ(frame->size.cx, shape.width);
            EXPECT_EQ(frame->size.cy, shape.height);
            EXPECT_EQ(frame->position.x, 0);
            EXPECT_EQ(frame->position.y, 0);
        }
        expectedStart = frame->offsetAfter;
    }
    // The next call passes over whatever follows the last image, meets the trailer (the
    // file's last byte) and stops there.
    const DWORD trailer = wnd.sourceSize - 1;
    if (shape.commentBeforeTrailer) {
        EXPECT_EQ(wnd.BlockKindAt(), GifBlockKind::CommentExtension);
        EXPECT_EQ(expectedStart + wnd.BlockLengthAt(), trailer);
    } else {
        EXPECT_EQ(expectedStart, trailer);
    }
    EXPECT_FALSE(scanner_test::ExtractNext(wnd));
    EXPECT_EQ(wnd.blockOffset, trailer);
    EXPECT_EQ(wnd.BlockKindAt(), GifBlockKind::Trailer);
    // SkipBlock does pass the trailer, one byte long, and lands exactly on the end of the source.
    EXPECT_TRUE(wnd.SkipBlock());
    EXPECT_EQ(wnd.blockOffset, wnd.sourceSize);
}

// Each fixture and its shipped counterpart get the same expected numbers. The last argument turns
// the name into the test's suffix, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Resources, ResourceShape,
    testing::Values(Shape{"Banner", [] { return Banner().bytes; }, 0xF7, 781, 800, 38, 218, 80, false},
                    Shape{"Title", [] { return Title().bytes; }, 0xB3, 61, 80, 5, 35, 38, false},
                    Shape{"Credit", [] { return Credit().bytes; }, 0xD5, 205, 224, 7, 40, 15, true},
                    Shape{"ShippedBanner", [] { return Shipped("banner.gif"); }, 0xF7, 781, 800, 38, 218, 80, false},
                    Shape{"ShippedTitle", [] { return Shipped("title.gif"); }, 0xB3, 61, 80, 5, 35, 38, false},
                    Shape{"ShippedCredit", [] { return Shipped("credit.gif"); }, 0xD5, 205, 224, 7, 40, 15, true}),
    [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

using ResourceDetails = scanner_test::ScannerTest;

TEST_F(ResourceDetails, BannerFramesKeepTheirOwnGeometry)
{
    const GifFile file = Banner();
    Load(file.bytes);
    std::vector<scanner_test::Extracted> frames = scanner_test::ExtractAll(wnd);
    ASSERT_EQ(frames.size(), 38u);
    struct Geometry {
        std::size_t frame;
        LONG left, top, width, height;
    };
    // These are the three frames for which Banner sets the rectangle outright instead of deriving
    // it from the index. Indices count from 0, the messages from 1.
    for (const Geometry& g : {Geometry{0, 0, 0, 218, 80}, Geometry{1, 0, 1, 188, 78}, Geometry{37, 14, 0, 174, 80}}) {
        EXPECT_EQ(frames[g.frame].position.x, g.left) << "frame " << g.frame + 1;
        EXPECT_EQ(frames[g.frame].position.y, g.top) << "frame " << g.frame + 1;
        EXPECT_EQ(frames[g.frame].size.cx, g.width) << "frame " << g.frame + 1;
        EXPECT_EQ(frames[g.frame].size.cy, g.height) << "frame " << g.frame + 1;
    }
    EXPECT_EQ(frames[1].stream.size(),
              14u + 768u + (file.Nth(BlockType::Image, 1).End() - file.Nth(BlockType::GraphicControl, 1).offset));
}

TEST_F(ResourceDetails, CreditCommentFollowsTheLastImage)
{
    const GifFile file = Credit();
    const auto& comment = file.Nth(BlockType::Comment);
    // 130 characters fit in one sub-block: 2 bytes of introducer and label, 1 length byte, the
    // text and a terminator make 134.
    EXPECT_EQ(comment.length, 134u);
    EXPECT_EQ(comment.offset, file.Nth(BlockType::Image, 6).End());
    EXPECT_EQ(comment.End(), file.Nth(BlockType::Trailer).offset);
    Load(file.bytes);
    EXPECT_EQ(scanner_test::CountFrames(wnd), 7);
    EXPECT_EQ(wnd.blockOffset, file.Nth(BlockType::Trailer).offset)
        << "the eighth call passes the comment, not the trailer";
}

}  // namespace
