// What makes one frame: which blocks a span holds, where counting and extraction stop, and
// what each frame reports.
//
// These tests also run on Windows, where the stand-in's block count and fault injection are
// not there: the checks that need them are left out of that build.
#include "tests/animwnd/ScannerHarness.h"

#if !defined(_WIN32)
#include "platform/core/FaultInjection.h"
#endif
#include "tools/support/GifBuilder.h"

namespace {

using fixture::BlockRecord;
using fixture::BlockType;
using fixture::GifBuilder;
using fixture::GifFile;
using scanner_test::Bytes;
using scanner_test::ExpectStreamOf;
using scanner_test::Extracted;
using scanner_test::kUntouched;

// Builds small GIF files block by block, walks them with the scanner, and compares the frames with
// the block offsets the builder recorded. Many tests go through Frames, which loads a file, runs a
// counting and an extraction pass over the same window and returns the extracted frames. A frame
// is an image or a plain text extension, together with a graphic control extension before it and
// any extensions in between. Outside Windows, TearDown also compares the number of live global
// blocks.
class FrameGrammar : public scanner_test::ScannerTest {
protected:
    // Faults are cleared first so that one still armed cannot reach the next test. The count can
    // be exact because ExtractNext copies each stream and frees its block at once.
    void TearDown() override
    {
#if !defined(_WIN32)
        plat::ClearFaults();
        EXPECT_EQ(scanner_test::LiveBlocks(), blocksBefore) << "no memory block may be left behind";
#endif
        ScannerTest::TearDown();
    }

    // Counts and extracts `file`, and checks that both passes agree.
    std::vector<Extracted> Frames(const GifFile& file)
    {
        Load(file.bytes);
        const int counted = scanner_test::CountFrames(wnd);
        // Saved here because ExtractAll rewinds blockOffset and walks from the first block again.
        countStop = wnd.blockOffset;
        std::vector<Extracted> frames = scanner_test::ExtractAll(wnd);
        // Google Test's ASSERT macros cannot be used in a function that returns a value, so
        // callers must check the frame count themselves before indexing.
        EXPECT_EQ(static_cast<std::size_t>(counted), frames.size()) << "counting and extraction must agree";
        EXPECT_EQ(wnd.blockOffset, countStop) << "and stop at the same offset";
        return frames;
    }

#if !defined(_WIN32)
    // Taken while the fixture is constructed, after the base class and its window exist and before
    // the test body runs, so blocks the window may hold count on both sides.
    int blocksBefore = scanner_test::LiveBlocks();
#endif
    DWORD countStop = 0;
};

// A 148-byte image: descriptor (10), code size (1), one 135-byte sub-block and the terminator.
fixture::ImageSpec Image148() { return {.width = 9, .height = 7, .rawData = Bytes(135, 0x42)}; }

TEST_F(FrameGrammar, ExtensionsBetweenControlAndImageAreInTheSpan)
{
    // Also when it is the last frame: the trailer follows the image data directly.
    for (bool last : {false, true}) {
        GifBuilder gif;
        gif.GlobalTable(2);
        // This leading frame has no control extension, so the one under test is number 0 in both
        // rounds, while its image moves from number 0 to number 1.
        if (last) gif.Frame({.width = 1, .height = 1});
        gif.GraphicControl({.disposal = 1, .delay = 4}).Comment("abcde").Image(Image148());
        if (!last) gif.Frame({.width = 1, .height = 1});
        GifFile file = gif.BuildFile();
        const BlockRecord& gce = file.Nth(BlockType::GraphicControl);
        ASSERT_EQ(file.Nth(BlockType::Comment).length, 9u);
        ASSERT_EQ(file.Nth(BlockType::Image, last ? 1 : 0).length, 148u);

        std::vector<Extracted> frames = Frames(file);
        ASSERT_EQ(frames.size(), 2u);
        const Extracted& frame = frames[last ? 1 : 0];
        ExpectStreamOf(frame, file.bytes, gce.offset, 165);
        // The span is 8 bytes of control extension, 9 of comment and 148 of image. Before it come
        // 13 bytes of header and screen and 6 for two colours, after it one trailer byte: 185.
        EXPECT_EQ(frame.streamSize, 13u + 6u + 165u + 1u);
        EXPECT_EQ(frame.delay, 4u);
        EXPECT_EQ(frame.disposal, 1u);
        EXPECT_EQ(frame.size.cx, 9);
        EXPECT_EQ(frame.size.cy, 7);
    }

    // An application extension and a second control extension belong to the frame too;
    // the first control extension gives delay and disposal.
    GifFile file = GifBuilder()
                       .GraphicControl({.disposal = 3, .delay = 7})
                       .Loop(2)
                       .GraphicControl({.disposal = 1, .delay = 99})
                       .Image({.width = 2, .height = 2})
                       .Frame({.disposal = 2, .delay = 1}, {.width = 2, .height = 2})
                       .BuildFile();
    std::vector<Extracted> frames = Frames(file);
    ASSERT_EQ(frames.size(), 2u);
    // 8 bytes for the first control extension, 19 for the loop extension (2 + 12 + 4 + 1 with its
    // terminator), 8 for the second control extension, then the image.
    ExpectStreamOf(frames[0], file.bytes, file.Nth(BlockType::GraphicControl, 0).offset,
                   8 + 19 + 8 + file.Nth(BlockType::Image).length);
    EXPECT_EQ(frames[0].delay, 7u);
    EXPECT_EQ(frames[0].disposal, 3u);
    EXPECT_EQ(frames[1].delay, 1u);
    EXPECT_EQ(frames[1].disposal, 2u);
}

TEST_F(FrameGrammar, ExtensionsBeforeAFrameBelongToNone)
{
    GifFile file = GifBuilder()
                       .GlobalTable(4)
                       .Loop(0)
                       .Comment("first")
                       .Frame({.delay = 5}, {.width = 4, .height = 4})
                       .Comment("between")
                       .Application({.identifier = "OTHERAPP"})
                       .Frame({.width = 4, .height = 4})
                       .BuildFile();
    std::vector<Extracted> frames = Frames(file);
    ASSERT_EQ(frames.size(), 2u);
    const BlockRecord& gce = file.Nth(BlockType::GraphicControl);
    ExpectStreamOf(frames[0], file.bytes, gce.offset, file.Nth(BlockType::Image, 0).End() - gce.offset);
    // No control extension precedes the comment and the application extension, so nothing ties
    // them to the second image and the span is the image alone.
    ExpectStreamOf(frames[1], file.bytes, file.Nth(BlockType::Image, 1).offset, file.Nth(BlockType::Image, 1).length);
}

TEST_F(FrameGrammar, FramesWithoutControlExtension)
{
    GifFile file = GifBuilder()
                       .GlobalTable(16)
                       .Frame({.left = 1, .top = 2, .width = 3, .height = 4})
                       .Frame({.left = 5, .top = 6, .width = 7, .height = 8, .localTable = 4})
                       .BuildFile();
    std::vector<Extracted> frames = Frames(file);
    ASSERT_EQ(frames.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const BlockRecord& image = file.Nth(BlockType::Image, i);
        ExpectStreamOf(frames[i], file.bytes, image.offset, image.length);
        // The scanner writes these values itself: ExtractNext fills both fields with 0xDEADBEEF
        // before the call, so a field left alone would show.
        EXPECT_EQ(frames[i].delay, 0xFFFFFFFFu);
        EXPECT_EQ(frames[i].disposal, 0u);
    }
    EXPECT_EQ(frames[0].position.x, 1);
    EXPECT_EQ(frames[0].position.y, 2);
    EXPECT_EQ(frames[0].size.cx, 3);
    EXPECT_EQ(frames[0].size.cy, 4);
    EXPECT_EQ(frames[1].position.x, 5);
    EXPECT_EQ(frames[1].size.cy, 8);
    // The local table travels in the span: 12 more bytes than the same frame without it.
    EXPECT_EQ(frames[1].streamSize, 14u + 48u + file.Nth(BlockType::Image, 1).length);
    // The span starts at 13 + 48 in the stream, and byte 9 of an image descriptor is its packed
    // byte. 0x81 is the local table flag plus size 1, meaning 2^(1+1) = 4 colours, or 12 bytes.
    EXPECT_EQ(frames[1].stream[13 + 48 + 9], 0x81);
}

TEST_F(FrameGrammar, PlainTextIsAFrameWithoutSizeOrPosition)
{
    GifFile file = GifBuilder()
                       .Frame({.delay = 3}, {.left = 1, .top = 1, .width = 2, .height = 2})
                       .GraphicControl({.disposal = 2, .delay = 8})
                       .PlainText({.text = "hello"})
                       .PlainText({})
                       .BuildFile();
    std::vector<Extracted> frames = Frames(file);
    ASSERT_EQ(frames.size(), 3u);
    // Number 0 belongs to the image frame. This one is used up by the first plain text, so the
    // second text reports no delay.
    const BlockRecord& gce = file.Nth(BlockType::GraphicControl, 1);
    const BlockRecord& text = file.Nth(BlockType::PlainText, 0);
    ExpectStreamOf(frames[1], file.bytes, gce.offset, text.End() - gce.offset);
    EXPECT_EQ(frames[1].delay, 8u);
    EXPECT_EQ(frames[1].disposal, 2u);
    ExpectStreamOf(frames[2], file.bytes, file.Nth(BlockType::PlainText, 1).offset,
                   file.Nth(BlockType::PlainText, 1).length);
    EXPECT_EQ(frames[2].delay, 0xFFFFFFFFu);
    // Starts at 1 because frame 0 is an image and has a geometry. A control extension makes no
    // difference: frame 1 has one, frame 2 has none.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(frames[i].size.cx, kUntouched) << "the caller's values stand";
        EXPECT_EQ(frames[i].size.cy, kUntouched);
        EXPECT_EQ(frames[i].position.x, kUntouched);
        EXPECT_EQ(frames[i].position.y, kUntouched);
    }
}

TEST_F(FrameGrammar, ControlExtensionFieldsAreReadWithoutSign)
{
    struct Case {
        fixture::Gce gce;
        DWORD delay;
        DWORD disposal;
    };
    // The rows catch wrong masks, sign extension and byte order. Delay 0x8001 read as a signed
    // word would widen to 0xFFFF8001, and 0x0100 with its bytes swapped would be 1. In the third
    // row the packed byte is 0xFF, and disposal is its bits 2 to 4: (0xFF >> 2) & 7 = 7.
    const Case cases[] = {
        {{.disposal = 0, .delay = 0}, 0, 0},
        {{.disposal = 4, .delay = 0xFFFF}, 0xFFFF, 4},
        {{.disposal = 7, .delay = 0x8001, .userInput = true, .transparentIndex = 3, .reservedBits = 7}, 0x8001, 7},
        {{.disposal = 5, .delay = 0x0100, .reservedBits = 5}, 0x0100, 5},
        {{.disposal = 2, .delay = 10, .transparentIndex = 0}, 10, 2},
    };
    for (const Case& c : cases) {
        // These words have the top bit set, so a signed read would give -1 for left instead of
        // 65535. One raw data byte is enough, since the walk steps over sub-blocks and needs no
        // pixels for a 32769 x 65534 image.
        GifFile file =
            GifBuilder()
                .Frame(c.gce, {.left = 0xFFFF, .top = 0x8000, .width = 0x8001, .height = 0xFFFE, .rawData = Bytes{1}})
                .Frame({.width = 1, .height = 1})
                .BuildFile();
        std::vector<Extracted> frames = Frames(file);
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].delay, c.delay);
        EXPECT_EQ(frames[0].disposal, c.disposal);
        EXPECT_EQ(frames[0].position.x, 0xFFFF);
        EXPECT_EQ(frames[0].position.y, 0x8000);
        EXPECT_EQ(frames[0].size.cx, 0x8001);
        EXPECT_EQ(frames[0].size.cy, 0xFFFE);
    }
}

TEST_F(FrameGrammar, AGif87aFileIsWalkedLikeAGif89aOne)
{
    // GIF87a knows no extensions, yet files that say 87a carry them: the version is not
    // consulted, so they play like any other.
    for (const char* version : {"87a", "89a"}) {
        GifFile file = GifBuilder()
                           .Version(version)
                           .Loop(0)
                           .Frame({.disposal = 2, .delay = 7}, {.width = 2, .height = 2})
                           .Frame({.delay = 9}, {.width = 2, .height = 2})
                           .BuildFile();
        std::vector<Extracted> frames = Frames(file);
        ASSERT_EQ(frames.size(), 2u) << version;
        EXPECT_EQ(frames[0].delay, 7u) << version;
        EXPECT_EQ(frames[0].disposal, 2u) << version;
        EXPECT_EQ(frames[1].delay, 9u) << version;
    }
}

TEST_F(FrameGrammar, FilesWithoutFrames)
{
    // Extensions alone make no frame. Two of the files do hold a good image, but behind a stray
    // 0x00 or an extension with label 0x00, and the scanner does not search past such a block for
    // a later frame.
    const Bytes files[] = {
        GifBuilder().GlobalTable(256).Build(),
        GifBuilder().Build(),
        GifBuilder().Loop(0).Comment("nothing here").Build(),
        GifBuilder().GraphicControl({}).Build(),
        GifBuilder().GraphicControl({}).Comment("x").Build(),
        GifBuilder().Raw({0x00}).Frame({.width = 1, .height = 1}).Build(),
        GifBuilder().GraphicControl({}).Raw({0x21, 0x00}).Frame({.width = 1, .height = 1}).Build(),
        GifBuilder().GraphicControl({}).NoTrailer().Build(),
        GifBuilder().Comment("cut").TruncateAt(16).Build(),
    };
    for (const Bytes& bytes : files) {
        Load(bytes);
        EXPECT_EQ(scanner_test::CountFrames(wnd), 0);
        EXPECT_TRUE(scanner_test::ExtractAll(wnd).empty());
    }
}

TEST_F(FrameGrammar, WalkEndsAtTheFirstBlockThatIsNoFrame)
{
    // After k complete frames: the trailer behind a control extension, a bad byte, an
    // unknown label, a missing trailer, or a cut inside the next image.
    enum class End { ControlThenTrailer, BadByte, UnknownLabel, NoTrailer, CutInImage, CutInControl };
    // With k = 0 the ending comes right after the global table; with 1 and 3 the frames before it
    // must still come out whole.
    for (int k : {0, 1, 3}) {
        for (End end : {End::ControlThenTrailer, End::BadByte, End::UnknownLabel, End::NoTrailer, End::CutInImage,
                        End::CutInControl}) {
            GifBuilder gif;
            gif.GlobalTable(8);
            // Each frame brings one control extension and one image, so number i of either kind
            // belongs to frame i, and number k is the first one the ending adds.
            for (int i = 0; i < k; ++i) gif.Frame({.delay = 2}, {.width = 5, .height = 5});
            switch (end) {
            case End::ControlThenTrailer: gif.GraphicControl({}); break;
            case End::BadByte: gif.Raw({0x00}).Frame({.width = 1, .height = 1}); break;
            case End::UnknownLabel: gif.Raw({0x21, 0x02, 0x00}).Frame({.width = 1, .height = 1}); break;
            case End::NoTrailer: gif.NoTrailer(); break;
            case End::CutInImage: gif.Frame({}, {.width = 5, .height = 5}); break;
            case End::CutInControl: gif.GraphicControl({}).Frame({.width = 5, .height = 5}); break;
            }
            GifFile file = gif.BuildFile();
            const auto next = static_cast<std::size_t>(k);
            std::size_t stop = file.bytes.size();
            // The expected stop is the first block the scanner cannot pass. A control extension
            // before it stays passed although no frame came of it: the offset is not wound back to
            // where the frame began.
            switch (end) {
            case End::ControlThenTrailer: stop = file.Nth(BlockType::Trailer).offset; break;
            // The offset stays on the bad byte, or on the 0x21 before the unknown label, even
            // though the empty sub-block chain after that label could be stepped over.
            case End::BadByte:
            case End::UnknownLabel: stop = file.Nth(BlockType::Raw).offset; break;
            case End::NoTrailer: break;
            // Ending the file two bytes before the image's end removes its terminator and last
            // data byte, and the trailer with them.
            case End::CutInImage:
                // The control extension is passed, the image cannot be.
                file.bytes.resize(file.Nth(BlockType::Image, next).End() - 2);
                stop = file.Nth(BlockType::Image, next).offset;
                break;
            case End::CutInControl:
                stop = file.Nth(BlockType::GraphicControl, next).offset;
                // Seven of the extension's eight bytes remain; its terminator and everything
                // behind it are gone.
                file.bytes.resize(stop + 7);
                break;
            }

            std::vector<Extracted> frames = Frames(file);
            ASSERT_EQ(frames.size(), next) << "case " << static_cast<int>(end);
            for (std::size_t i = 0; i < next; ++i) {
                const BlockRecord& gce = file.Nth(BlockType::GraphicControl, i);
                ExpectStreamOf(frames[i], file.bytes, gce.offset, file.Nth(BlockType::Image, i).End() - gce.offset);
            }
            EXPECT_EQ(countStop, stop) << "case " << static_cast<int>(end);
            // A further call fails at the same place.
            EXPECT_FALSE(wnd.SkipFrameBlocks());
            EXPECT_FALSE(scanner_test::ExtractNext(wnd));
            EXPECT_EQ(wnd.blockOffset, stop);
        }
    }
}

TEST_F(FrameGrammar, TheTrailerIsNeverSkipped)
{
    GifFile file =
        GifBuilder().Frame({.width = 1, .height = 1}).Frame({.width = 1, .height = 1}).Comment("end").BuildFile();
    Load(file.bytes);
    EXPECT_EQ(scanner_test::ExtractAll(wnd).size(), 2u);
    EXPECT_EQ(wnd.blockOffset, file.Nth(BlockType::Trailer).offset) << "the comment is passed over, the trailer is not";
    EXPECT_EQ(scanner_test::CountFrames(wnd), 2);
    EXPECT_EQ(wnd.blockOffset, file.Nth(BlockType::Trailer).offset);
    // SkipFrameBlocks refuses the trailer, while SkipBlock does step over it, as the ResourceShape
    // test shows.
    EXPECT_FALSE(wnd.SkipFrameBlocks());
    EXPECT_EQ(wnd.blockOffset, file.Nth(BlockType::Trailer).offset);
}

#if !defined(_WIN32)
TEST_F(FrameGrammar, AFailedAllocationLosesOnlyThatFrame)
{
    GifBuilder gif;
    // Delays 0, 1 and 2 number the frames, so the delay tells which one was extracted.
    for (int i = 0; i < 3; ++i) gif.Frame({.delay = static_cast<std::uint16_t>(i)}, {.width = 4, .height = 4});
    GifFile file = gif.BuildFile();
    Load(file.bytes);

    wnd.RewindBlocks();
    ASSERT_TRUE(scanner_test::ExtractNext(wnd));
    plat::ArmFault("GlobalAlloc");
    const int before = scanner_test::LiveBlocks();
    EXPECT_FALSE(scanner_test::ExtractNext(wnd));
    EXPECT_EQ(scanner_test::LiveBlocks(), before);
    EXPECT_EQ(wnd.blockOffset, file.Nth(BlockType::Image, 1).End())
        << "allocation is the last step: the frame was passed";
    // The armed fault was spent on the second frame, so this call allocates normally and starts
    // behind the lost one.
    auto third = scanner_test::ExtractNext(wnd);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->delay, 2u);
    EXPECT_FALSE(scanner_test::ExtractNext(wnd));

    // With every allocation failing, no call returns a block and none is left.
    plat::ArmFault("GlobalAlloc", 1000);
    // ExtractAll ends at the first empty result, so the pass gets no further than the first frame.
    // Faults still armed afterwards are cleared by TearDown.
    EXPECT_TRUE(scanner_test::ExtractAll(wnd).empty());
    EXPECT_EQ(scanner_test::LiveBlocks(), before);
}

#endif

}  // namespace
