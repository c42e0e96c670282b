/*
 * Runs the format detection over short byte strings and compares the result with the expected
 * format, including near misses that have to come out as Unknown.
 */
#include "tests/platform/codecs/TestImages.h"

#include "platform/codecs/ImageFormat.h"

#include <gtest/gtest.h>

namespace {

using imagetest::Bytes;
using plat::codecs::DetectImageFormat;
using plat::codecs::ImageFormat;

TEST(ImageFormat, TellsFormatsByTheirSignatures)
{
    struct Case {
        const char* name;
        Bytes data;
        ImageFormat expected;
    };
    // Several entries hold just the signature, so detection must not ask for more data than that.
    // The directory cases differ in the type at byte 2 and the count at byte 4: types 1 and 2 pass
    // with a count above zero, while type 3 or a zero count fails.
    const std::vector<Case> cases{
        {"GIF89a", {'G', 'I', 'F', '8', '9', 'a', 0}, ImageFormat::Gif},
        {"GIF87a", {'G', 'I', 'F', '8', '7', 'a'}, ImageFormat::Gif},
        {"GIF88a is no GIF", {'G', 'I', 'F', '8', '8', 'a'}, ImageFormat::Unknown},
        {"PNG", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, ImageFormat::Png},
        {"PNG signature cut short", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, ImageFormat::Unknown},
        {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0}, ImageFormat::Jpeg},
        {"SOI alone", {0xFF, 0xD8}, ImageFormat::Unknown},
        {"BMP", {'B', 'M'}, ImageFormat::Bmp},
        {"icon", {0, 0, 1, 0, 1, 0}, ImageFormat::Ico},
        {"cursor", {0, 0, 2, 0, 3, 0}, ImageFormat::Ico},
        {"icon directory with no images", {0, 0, 1, 0, 0, 0}, ImageFormat::Unknown},
        {"directory of type 3", {0, 0, 3, 0, 1, 0}, ImageFormat::Unknown},
        {"nothing", {}, ImageFormat::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(DetectImageFormat(c.data), c.expected) << c.name;
}

}  // namespace
