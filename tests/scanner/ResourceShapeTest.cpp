// Fixtures laid out like the program's three GIF resources (same screens, tables, extensions
// and frame counts; other artwork), so the offsets the resources are known for come out
// the same whatever the pixels are.
#include "ScannerHarness.h"

#include "tests/support/GifBuilder.h"

#include <functional>
#include <string>

namespace {

using fixture::BlockType;
using fixture::GifBuilder;
using fixture::GifFile;
using scanner_test::ExpectStreamOf;

// Disposal 2 sits two bits up in the packed byte and gives 8; the transparency flag adds 1, hence
// 0x09.
constexpr fixture::Gce kResourceGce{.disposal = 2, .delay = 10, .transparentIndex = 0};  // packed 0x09

GifFile Banner()
{
    GifBuilder gif;
    gif.Screen(218, 80).GlobalTable(256).Loop(0);
    for (int i = 0; i < 38; ++i) {
        // Widths grow by one a frame and the corners cycle, so a frame taken for its neighbour
        // shows: i = 9 sits at 2, 0 and is 189 wide. The three frames set below are the ones
        // BannerFramesKeepTheirOwnGeometry checks by index.
        fixture::ImageSpec image{.left = static_cast<std::uint16_t>(i % 7), .top = static_cast<std::uint16_t>(i % 3),
                                 .width = static_cast<std::uint16_t>(180 + i), .height = 77};
        if (i == 0) image = {.width = 218, .height = 80};
        if (i == 1) image = {.left = 0, .top = 1, .width = 188, .height = 78};
        if (i == 37) image = {.left = 14, .top = 0, .width = 174, .height = 80};
        gif.Frame(kResourceGce, image);
    }
    return gif.BuildFile();
}

GifFile Title()
{
    GifBuilder gif;
    gif.Screen(35, 38).GlobalTable(16).Loop(0);
    for (int i = 0; i < 5; ++i) gif.Frame(kResourceGce, {.width = 35, .height = 38});
    return gif.BuildFile();
}

GifFile Credit()
{
    GifBuilder gif;
    gif.Screen(40, 15).GlobalTable(64).Loop(0);
    for (int i = 0; i < 7; ++i) gif.Frame(kResourceGce, {.width = 40, .height = 15});
    // Placed after the last frame, so that the scanner has a block to pass between the last image
    // and the trailer.
    gif.Comment(std::string(130, 'c'));
    return gif.BuildFile();
}

struct Shape {
    const char* name;
    std::function<GifFile()> build;
    // The low three bits n give a global table of 2^(n+1) colours: 0xF7 means 256, 0xB3 means 16,
    // 0xD5 means 64.
    std::uint8_t screenPacked;
    // Where the global table ends: 6 bytes of signature, 7 of screen descriptor and 3 a colour, so
    // 13 + 768 = 781 for the Banner.
    DWORD firstBlock;
    // Where the first graphic control extension starts, behind the 19 bytes of the loop extension:
    // 781 + 19 = 800.
    DWORD firstSpan;
    int frames;
    LONG width;
    LONG height;
};

// Found by GoogleTest through the argument's namespace; without it a failure would print the
// parameter as raw bytes.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// beside the one ScannerTest already has.
class ResourceShape : public scanner_test::ScannerTest, public testing::WithParamInterface<Shape> {};

// Walks the file twice, once to count the frames and once to extract them, and compares each
// stream with the offsets GifBuilder recorded for the same blocks.
TEST_P(ResourceShape, FramesSpansAndStreams)
{
    const Shape& shape = GetParam();
    const GifFile file = shape.build();
    Load(file.bytes);
    ASSERT_EQ(file.bytes[10], shape.screenPacked);

    wnd.RewindBlocks();
    EXPECT_EQ(wnd.blockOffset, shape.firstBlock);
    EXPECT_EQ(wnd.BlockKindAt(), GifBlockKind::ApplicationExtension);
    EXPECT_EQ(wnd.BlockLengthAt(), 19);
    EXPECT_EQ(scanner_test::CountFrames(wnd), shape.frames);

    // Counting has moved blockOffset past the frames, so extraction has to start again from the
    // first block.
    wnd.RewindBlocks();
    for (int i = 0; i < shape.frames; ++i) {
        const auto n = static_cast<std::size_t>(i);
        auto frame = scanner_test::ExtractNext(wnd);
        ASSERT_TRUE(frame) << "frame " << i + 1;
        // A frame's span runs from its graphic control extension to the end of its image, so the
        // delay and disposal travel with the pixels.
        const std::size_t spanStart = file.Nth(BlockType::GraphicControl, n).offset;
        if (i == 0) {
            EXPECT_EQ(spanStart, shape.firstSpan);
        }
        ExpectStreamOf(*frame, file.bytes, spanStart, file.Nth(BlockType::Image, n).End() - spanStart);
        // The stream repeats the file up to the end of the global table, then goes straight to the
        // frame's span. In the file 0x21 stands here too, opening the application extension; only
        // the label after it, 0xF9 and not 0xFF, tells the two apart.
        EXPECT_EQ(frame->stream[shape.firstBlock], 0x21);
        EXPECT_EQ(frame->stream[shape.firstBlock + 1], 0xF9) << "the application extension is in no stream";
        EXPECT_EQ(frame->delay, 10u);
        EXPECT_EQ(frame->disposal, 2u);
        // 38 frames single out the Banner, whose images differ in place and size; those of the
        // other two fill the screen.
        if (shape.frames != 38) {
            EXPECT_EQ(frame->size.cx, shape.width);
            EXPECT_EQ(frame->size.cy, shape.height);
            EXPECT_EQ(frame->position.x, 0);
            EXPECT_EQ(frame->position.y, 0);
        }
    }
    // The next call passes over whatever follows the last image, meets the trailer (the
    // file's last byte) and stops there.
    const DWORD trailer = static_cast<DWORD>(file.Nth(BlockType::Trailer).offset);
    ASSERT_EQ(trailer, wnd.sourceSize - 1);
    EXPECT_FALSE(scanner_test::ExtractNext(wnd));
    EXPECT_EQ(wnd.blockOffset, trailer);
    EXPECT_EQ(wnd.BlockKindAt(), GifBlockKind::Trailer);
    // The failed extraction leaves the offset on the trailer; an explicit skip passes its single
    // byte and ends exactly at sourceSize.
    EXPECT_TRUE(wnd.SkipBlock());
    EXPECT_EQ(wnd.blockOffset, wnd.sourceSize);
}

INSTANTIATE_TEST_SUITE_P(Resources, ResourceShape,
                         testing::Values(Shape{"Banner", Banner, 0xF7, 781, 800, 38, 218, 80},
                                         Shape{"Title", Title, 0xB3, 61, 80, 5, 35, 38},
                                         Shape{"Credit", Credit, 0xD5, 205, 224, 7, 40, 15}),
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
    for (const Geometry& g : {Geometry{0, 0, 0, 218, 80}, Geometry{1, 0, 1, 188, 78}, Geometry{37, 14, 0, 174, 80}}) {
        EXPECT_EQ(frames[g.frame].position.x, g.left) << "frame " << g.frame + 1;
        EXPECT_EQ(frames[g.frame].position.y, g.top) << "frame " << g.frame + 1;
        EXPECT_EQ(frames[g.frame].size.cx, g.width) << "frame " << g.frame + 1;
        EXPECT_EQ(frames[g.frame].size.cy, g.height) << "frame " << g.frame + 1;
    }
    // 14 is 6 bytes of signature, 7 of screen descriptor and 1 of trailer; 768 is the global
    // table, and the rest is the frame's own span.
    EXPECT_EQ(frames[1].stream.size(), 14u + 768u + (file.Nth(BlockType::Image, 1).End() - file.Nth(BlockType::GraphicControl, 1).offset));
}

TEST_F(ResourceDetails, CreditCommentFollowsTheLastImage)
{
    const GifFile file = Credit();
    const auto& comment = file.Nth(BlockType::Comment);
    // 2 bytes of introducer and label, 1 of sub-block length, 130 of text and 1 terminator.
    EXPECT_EQ(comment.length, 134u);
    EXPECT_EQ(comment.offset, file.Nth(BlockType::Image, 6).End());
    EXPECT_EQ(comment.End(), file.Nth(BlockType::Trailer).offset);
    Load(file.bytes);
    EXPECT_EQ(scanner_test::CountFrames(wnd), 7);
    EXPECT_EQ(wnd.blockOffset, file.Nth(BlockType::Trailer).offset) << "the eighth call passes the comment, not the trailer";
}

}  // namespace
