// Counting and extraction agree on every file and on every prefix of one: loading chooses
// the animated path by the count and then builds the frame list by extraction, so a
// disagreement would show up as missing or extra frames.
#include "tests/animwnd/ResourceLayouts.h"
#include "tests/animwnd/ScannerHarness.h"

#include "tools/support/GifBuilder.h"
#include "tests/support/GiflibReader.h"

#include <string>

namespace {

using fixture::BlockType;
using fixture::GifBuilder;
using fixture::GifFile;
using scanner_test::Bytes;
using scanner_test::Extracted;

// Every kind of block, in every place a frame allows it.
GifFile Mixed()
{
    // Adds up to five frames. The second opens at the control extension with disposal 2 and runs
    // through the comment, the second control extension and the application block to its image.
    // The plain text block is a frame of its own, and the image after it has no control extension.
    return GifBuilder()
        .Screen(20, 10)
        .GlobalTable(4)
        .Loop(0)
        .Comment("before the first frame")
        .Frame({.disposal = 1, .delay = 5}, {.width = 20, .height = 10, .localTable = 8})
        .GraphicControl({.disposal = 2, .delay = 6})
        .Comment("inside a frame")
        .GraphicControl({.disposal = 3, .delay = 7})
        .Application({.identifier = "SOMEAPP_", .subBlocks = {{1, 2, 3}, {4}}})
        .Image({.left = 3, .top = 2, .width = 9, .height = 8, .interlaced = true, .subBlockSize = 5})
        .PlainText({.text = "text frame"})
        .Frame({.left = 1, .width = 7, .height = 9})
        .Frame({.disposal = 7, .delay = 0xFFFF}, {.width = 20, .height = 10, .minCodeSize = 8})
        .Comment("after the last frame")
        .BuildFile();
}

GifFile ThreeFramesThenDamage(std::vector<std::uint8_t> damage)
{
    // The frame after the damage is well formed, so a scanner that picked up again behind the
    // damage could report a fourth one. The comment extension belongs to the first frame's
    // surroundings and adds nothing to the count.
    GifBuilder gif;
    gif.GlobalTable(2).Comment("x");
    for (int i = 0; i < 3; ++i) gif.Frame({.delay = 1}, {.width = 6, .height = 3});
    gif.Raw(std::move(damage)).Frame({.width = 6, .height = 3});
    return gif.BuildFile();
}

// A half-open byte range: End() is the offset just past the last byte.
struct Span {
    std::size_t start;
    std::size_t length;
    std::size_t End() const { return start + length; }
};

class Agreement : public scanner_test::ScannerTest {
protected:
    // The results of both ways over the same bytes. spans runs parallel to frames, so spans[i]
    // belongs to frames[i].
    struct Pass {
        int counted;
        std::vector<Extracted> frames;
        std::vector<Span> spans;  // where each stream's span lies in the source
    };

    Pass Run(const Bytes& bytes)
    {
        Load(bytes);
        // A braced list is evaluated from left to right, so the count is taken before the
        // extraction starts.
        Pass pass{scanner_test::CountFrames(wnd), scanner_test::ExtractAll(wnd), {}};
        // Six signature bytes and the seven of the screen descriptor, then the global colour
        // table. Four colours take 12 bytes, which makes 25.
        const std::size_t header = 13 + wnd.colorTableBytes;
        for (const Extracted& frame : pass.frames) {
            // A stream is the header and table, the frame's own blocks and one trailer byte. With
            // a header of 25, a stream of 100 bytes holds 74 bytes of blocks; if offsetAfter is
            // 120, they began at 46 in the source.
            const std::size_t length = frame.stream.size() - header - 1;
            pass.spans.push_back({frame.offsetAfter - length, length});
            scanner_test::ExpectStreamOf(frame, bytes, frame.offsetAfter - length, length);
        }
        return pass;
    }

    // Every prefix of `file` yields exactly the complete frames of the whole file that lie
    // inside it, with byte-identical streams.
    void SweepPrefixes(const GifFile& file)
    {
        // The reference is the scanner's own pass over the whole file, so a sweep proves
        // consistency, not the right number. The tests with fixed counts pin that.
        const Pass whole = Run(file.bytes);
        ASSERT_EQ(whole.counted, static_cast<int>(whole.frames.size()));
        // Both ends are included: the empty input and the complete file.
        for (std::size_t size = 0; size <= file.bytes.size(); ++size) {
            const Bytes prefix(file.bytes.begin(), file.bytes.begin() + static_cast<std::ptrdiff_t>(size));
            const Pass pass = Run(prefix);
            // Spans lie in file order, so the search stops at the first one that reaches beyond
            // the prefix. With spans ending at 60 and 90, a prefix of 89 bytes expects one frame
            // and a prefix of 90 expects two.
            std::size_t expected = 0;
            while (expected < whole.spans.size() && whole.spans[expected].End() <= size) ++expected;
            // A failed ASSERT leaves just this helper: the sweep of this file ends, and the caller
            // goes on with its next file.
            ASSERT_EQ(pass.counted, static_cast<int>(expected)) << "prefix of " << size << " bytes";
            ASSERT_EQ(pass.frames.size(), expected) << "prefix of " << size << " bytes";
            for (std::size_t i = 0; i < expected; ++i) {
                ASSERT_EQ(pass.frames[i].stream, whole.frames[i].stream)
                    << "frame " << i << ", prefix of " << size << " bytes";
            }
        }
    }
};

TEST_F(Agreement, MixedFixtureHasTheFramesItWasWrittenWith)
{
    const GifFile file = Mixed();
    const Pass pass = Run(file.bytes);
    ASSERT_EQ(pass.counted, 5);
    ASSERT_EQ(pass.frames.size(), 5u);

    // Nth counts from zero within one block type, so the plain text block does not shift the image
    // numbers.
    auto from = [&](BlockType first, std::size_t i, BlockType last, std::size_t j) {
        return Span{file.Nth(first, i).offset, file.Nth(last, j).End() - file.Nth(first, i).offset};
    };
    const Span expected[] = {
        from(BlockType::GraphicControl, 0, BlockType::Image, 0),
        from(BlockType::GraphicControl, 1, BlockType::Image, 1),
        from(BlockType::PlainText, 0, BlockType::PlainText, 0),
        from(BlockType::Image, 2, BlockType::Image, 2),
        from(BlockType::GraphicControl, 3, BlockType::Image, 3),
    };
    // 0xFFFFFFFF stands for a frame without a control extension and differs from 0xFFFF, the
    // longest delay a file can hold. In the second frame the first control extension wins: delay 6
    // and disposal 2, not 7 and 3.
    const DWORD delays[] = {5, 6, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF};
    const DWORD disposals[] = {1, 2, 0, 0, 7};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(pass.spans[i].start, expected[i].start) << "frame " << i;
        EXPECT_EQ(pass.spans[i].length, expected[i].length) << "frame " << i;
        EXPECT_EQ(pass.frames[i].delay, delays[i]) << "frame " << i;
        EXPECT_EQ(pass.frames[i].disposal, disposals[i]) << "frame " << i;
    }
}

TEST_F(Agreement, EveryPrefixOfAFile)
{
    SweepPrefixes(Mixed());
    SweepPrefixes(resource_layouts::Title());
    SweepPrefixes(ThreeFramesThenDamage({0x00}));
    SweepPrefixes(ThreeFramesThenDamage({0x21, 0xF9, 4, 0, 0}));  // a control extension cut short
}

TEST_F(Agreement, DamagedFiles)
{
    struct Case {
        const char* name;
        Bytes bytes;
        int frames;
    };
    const GifFile mixed = Mixed();
    Bytes gceAtEnd = mixed.bytes;
    // Goes in before the trailer, the last byte. The control extension is complete, but no image
    // or text follows it, so the count stays at five.
    gceAtEnd.insert(gceAtEnd.end() - 1, {0x21, 0xF9, 4, 0, 0, 0, 0, 0});
    // Wrong size bytes in control and application extensions do not end the scan. Packed byte 0x07
    // has size bits but no table flag, so no table may be skipped. 0x87 announces 256 local
    // colours, 768 bytes, which the file does not hold, so that frame is lost.
    const Case cases[] = {
        {"BadIntroducer", ThreeFramesThenDamage({0x00}).bytes, 3},
        {"UnknownLabel", ThreeFramesThenDamage({0x21, 0x00}).bytes, 3},
        {"StrayTrailer", ThreeFramesThenDamage({0x3B}).bytes, 3},
        {"CommentWithoutTerminator", ThreeFramesThenDamage({0x21, 0xFE, 0xFF}).bytes, 3},
        {"ControlBeforeTrailer", gceAtEnd, 5},
        {"WrongControlSizeByte", GifBuilder().Frame({.blockSize = 5}, {}).Frame({.blockSize = 0}, {}).Build(), 2},
        {"WrongApplicationSizeByte",
         GifBuilder().Application({.subBlocks = {{1, 0, 0}}, .blockSize = 10}).Frame({}).Frame({}).Build(), 2},
        {"FlagClearWithSizeBits", GifBuilder().ScreenPacked(0x07).Frame({}).Frame({}).Build(), 2},
        {"LocalTableOverrunsFile", GifBuilder().Frame({}).Image({.packedOverride = 0x87}).Build(), 1},
    };
    for (const Case& c : cases) {
        const Pass pass = Run(c.bytes);
        EXPECT_EQ(pass.counted, c.frames) << c.name;
        EXPECT_EQ(static_cast<int>(pass.frames.size()), c.frames) << c.name;
    }
}

#if defined(ANIMORA_HAVE_GIFLIB)
// Each stream is a GIF in its own right: another reader finds the frame's image in it,
// with the same pixels as in the animation.
TEST_F(Agreement, StreamsAreGifsOfTheirFrame)
{
    const GifFile file = Mixed();
    const fixture::GiflibFile source = fixture::ReadWithGiflib(file.bytes);
    ASSERT_EQ(source.error, 0);
    ASSERT_EQ(source.images.size(), 4u);

    const Pass pass = Run(file.bytes);
    // Frame index to image index. The plain text frame has no image, so the frames after it are
    // one ahead of their images.
    const std::size_t imageOfFrame[] = {0, 1, SIZE_MAX, 2, 3};
    for (std::size_t i = 0; i < pass.frames.size(); ++i) {
        const fixture::GiflibFile stream = fixture::ReadWithGiflib(pass.frames[i].stream);
        ASSERT_TRUE(stream.opened) << "frame " << i;
        EXPECT_EQ(stream.error, 0) << "frame " << i;
        // Each stream keeps the logical screen of the animation, even for the frame of 7 by 9.
        EXPECT_EQ(stream.width, 20);
        EXPECT_EQ(stream.height, 10);
        if (imageOfFrame[i] == SIZE_MAX) {
            EXPECT_TRUE(stream.images.empty()) << "a plain text frame holds no image";
            continue;
        }
        ASSERT_EQ(stream.images.size(), 1u) << "frame " << i;
        const fixture::GiflibImage& expected = source.images[imageOfFrame[i]];
        EXPECT_EQ(stream.images[0].left, expected.left);
        EXPECT_EQ(stream.images[0].width, expected.width);
        EXPECT_EQ(stream.images[0].interlaced, expected.interlaced);
        // Compared inside EXPECT_TRUE, so a mismatch does not print all the pixel rows.
        EXPECT_TRUE(stream.images[0].rows == expected.rows) << "frame " << i;
    }
}
#endif

}  // namespace
