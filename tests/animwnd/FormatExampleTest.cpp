// The worked example of platform/codecs/GifFormat.md, byte for byte: the scanner, the
// extraction and the picture service must do with it what the note says they do, or the
// note is wrong.
#include "tests/animwnd/ScannerHarness.h"

#include "platform/codecs/GifDecoder.h"

namespace {

using plat::codecs::DecodeGif;
using plat::codecs::GifDecodeError;
using plat::codecs::IndexedImage;
using plat::codecs::LzwStop;
using scanner_test::Bytes;
using scanner_test::ExpectStreamOf;
using scanner_test::Extracted;

// Annotated field by field in GifFormat.md.
const Bytes kExample = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61,                    // 0x00 "GIF89a"
    0x03, 0x00, 0x02, 0x00, 0x91, 0x00, 0x00,              // 0x06 screen 3 x 2, table of 4
    0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,                    // 0x0D black, white
    0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF,                    //      red, blue
    0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P',   // 0x19 application extension
    'E', '2', '.', '0', 0x03, 0x01, 0x00, 0x00, 0x00,      //      loop for ever
    0x21, 0xFE, 0x02, 'h', 'i', 0x00,                      // 0x2C comment
    0x21, 0xF9, 0x04, 0x04, 0x0A, 0x00, 0x00, 0x00,        // 0x32 disposal 1, 10 cs
    0x2C, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00,  // 0x3A image at (0, 0), 3 x 2
    0x00,                                                  //      no local table
    0x02, 0x03, 0x44, 0x7E, 0x05, 0x00,                    // 0x44 codes 4 0 1 7 7 5
    0x21, 0x01, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00,  // 0x4A plain text
    0x02, 0x00, 0x01, 0x02, 0x01, 0x00, 0x02, 'H', 'i',    //
    0x00,                                                  //
    0x21, 0xF9, 0x04, 0x09, 0x14, 0x00, 0x00, 0x00,        // 0x5D disposal 2, 20 cs, index 0 clear
    0x2C, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x01, 0x00,  // 0x65 image at (1, 1), 2 x 1
    0x80,                                                  //      local table of 2
    0x00, 0xFF, 0x00, 0xFF, 0xFF, 0x00,                    // 0x6F green, yellow
    0x02, 0x02, 0x0C, 0x0A, 0x00,                          // 0x75 codes 4 1 0 5
    0x3B,                                                  // 0x7A trailer
};

using FormatExample = scanner_test::ScannerTest;

TEST_F(FormatExample, CountsThreeFramesOfWhichThePictureServiceDecodesTwo)
{
    ASSERT_EQ(kExample.size(), 123u);
    Load(kExample);
    EXPECT_EQ(scanner_test::CountFrames(wnd), 3) << "the plain text extension is a frame of its own";
    const std::vector<Extracted> frames = scanner_test::ExtractAll(wnd);
    ASSERT_EQ(frames.size(), 3u);

    // The loop and the comment belong to no frame; each frame's span runs from its control
    // extension (or its plain text) to the end of its image.
    ExpectStreamOf(frames[0], kExample, 0x32, 0x4A - 0x32);
    ExpectStreamOf(frames[1], kExample, 0x4A, 0x5D - 0x4A);
    ExpectStreamOf(frames[2], kExample, 0x5D, 0x7A - 0x5D);
    EXPECT_EQ(frames[0].delay, 10u);
    EXPECT_EQ(frames[0].disposal, 1u);
    EXPECT_EQ(frames[1].delay, 0xFFFFFFFFu) << "no control extension";
    EXPECT_EQ(frames[2].delay, 20u);
    EXPECT_EQ(frames[2].disposal, 2u);
    EXPECT_EQ(frames[2].position.x, 1);
    EXPECT_EQ(frames[2].position.y, 1);

    IndexedImage image;
    GifDecodeError error = GifDecodeError::None;
    LzwStop stop = LzwStop::BadCodeSize;
    ASSERT_TRUE(DecodeGif(frames[0].stream, image, &error, &stop));
    EXPECT_EQ(image.indices, Bytes({0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(image.PaletteEntry(1), 0xFFFFFFu);
    EXPECT_EQ(image.transparentIndex, -1);
    EXPECT_EQ(stop, LzwStop::ImageFull) << "the end code is never read";

    EXPECT_FALSE(DecodeGif(frames[1].stream, image, &error));
    EXPECT_EQ(error, GifDecodeError::NoImage) << "the loader leaves such a frame out";

    ASSERT_TRUE(DecodeGif(frames[2].stream, image, &error, &stop));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.indices, Bytes({1, 0}));
    EXPECT_EQ(image.PaletteEntry(0), 0x00FF00u);
    EXPECT_EQ(image.PaletteEntry(1), 0xFFFF00u);
    EXPECT_EQ(image.PaletteEntry(2), 0u) << "the local table has 2 entries; code size 2 allows 4";
    EXPECT_EQ(image.transparentIndex, 0);
    EXPECT_EQ(stop, LzwStop::ImageFull);
}

}  // namespace
