// The decoder against third-party GIF suites: the pygif cases with their expected canvases, and
// the fuzzer finds and damaged files of two other projects, which must only end cleanly.
#include "platform/codecs/GifDecoder.h"
#include "tools/support/Corpus.h"
#include "tests/support/CorpusSkip.h"
#include "tools/support/FileBytes.h"
#include "tests/support/GifFileImages.h"
#include "tools/support/PygifSuite.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

namespace {

namespace fs = std::filesystem;
namespace pygif = fixture::pygif;
using Bytes = std::vector<std::uint8_t>;
using fixture::Corpus;
using plat::codecs::DecodeGif;
using plat::codecs::GifDecodeError;
using plat::codecs::IndexedImage;

// RGBA canvas, 0 = transparent; otherwise 0xFF000000 | RGB.
using Canvas = std::vector<std::uint32_t>;

// Draws the file's images one after the other the way the suite composes them: from a
// transparent canvas, disposal 2 clearing to transparent and 3 restoring what was before. A
// frame is shown after each image with a delay (each image when forceAnimation) and after the
// last one. An image the decoder refuses draws nothing.
std::vector<Canvas> Compose(const fixture::GifFileImages& file, bool forceAnimation)
{
    const int w = file.screenWidth;
    const int h = file.screenHeight;
    Canvas canvas(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    std::vector<Canvas> frames;
    for (std::size_t i = 0; i < file.images.size(); ++i) {
        const fixture::ImageStream& stream = file.images[i];
        const Canvas before = canvas;
        IndexedImage image;
        const bool decoded = DecodeGif(stream.stream, image);
        for (int y = 0; decoded && y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const int cx = stream.left + x;
                const int cy = stream.top + y;
                const std::uint8_t index = image.indices[static_cast<std::size_t>(y * image.width + x)];
                if (cx < w && cy < h && image.PixelDecoded(x, y) && index != image.transparentIndex) {
                    canvas[static_cast<std::size_t>(cy * w + cx)] = 0xFF000000u | image.palette[index];
                }
            }
        }
        if (forceAnimation || stream.delay > 0 || i + 1 == file.images.size()) {
            frames.push_back(canvas);
        }
        if (stream.disposal == 2 && decoded) {
            for (int y = stream.top; y < std::min(h, stream.top + image.height); ++y) {
                for (int x = stream.left; x < std::min(w, stream.left + image.width); ++x) {
                    canvas[static_cast<std::size_t>(y * w + x)] = 0;
                }
            }
        } else if (stream.disposal == 3) {
            canvas = before;
        }
    }
    if (frames.empty()) {
        frames.push_back(canvas);  // no image: the screen as it starts
    }
    return frames;
}

Canvas ReadRgba(const fs::path& path)
{
    const Bytes bytes = fixture::ReadFileBytes(path);
    Canvas canvas(bytes.size() / 4);
    for (std::size_t i = 0; i < canvas.size(); ++i) {
        const std::uint8_t* p = &bytes[4 * i];
        canvas[i] = p[3] == 0 ? 0 : 0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    return canvas;
}

// Any pixel of any image that would show inside the screen.
bool AnythingVisible(const fixture::GifFileImages& file)
{
    for (const fixture::ImageStream& stream : file.images) {
        IndexedImage image;
        if (!DecodeGif(stream.stream, image)) {
            continue;
        }
        for (int y = 0; y < image.height && stream.top + y < file.screenHeight; ++y) {
            for (int x = 0; x < image.width && stream.left + x < file.screenWidth; ++x) {
                if (image.PixelDecoded(x, y) &&
                    image.indices[static_cast<std::size_t>(y * image.width + x)] != image.transparentIndex) {
                    return true;
                }
            }
        }
    }
    return false;
}

IndexedImage DecodeFirst(const fixture::GifFileImages& file, GifDecodeError* error = nullptr)
{
    IndexedImage image;
    EXPECT_FALSE(file.images.empty());
    if (!file.images.empty()) {
        DecodeGif(file.images[0].stream, image, error);
    }
    return image;
}

// Where this decoder's rules part from the suite's expectations: why, and what it does instead.
struct Difference {
    const char* reason;
    std::function<void(const fixture::GifFileImages&)> check;
};

const std::map<std::string, Difference>& Differences()
{
    static const std::map<std::string, Difference> differences = {
        {"invalid-colors",
         {"an index past the colour table draws black, where the suite refuses the image",
          [](const fixture::GifFileImages& file) {
              const IndexedImage image = DecodeFirst(file);
              ASSERT_EQ(image.indices.size(), 1u);
              EXPECT_GE(image.indices[0], 2) << "the table has 2 entries";
              EXPECT_EQ(image.palette[image.indices[0]], 0u);
              EXPECT_TRUE(image.rowDecoded.empty());
          }}},
        {"plain-text",
         {"the image after a plain text extension is an image like any other and is decoded; the suite shows "
          "nothing for the file (the plain text itself is never drawn here either)",
          [](const fixture::GifFileImages& file) {
              const IndexedImage image = DecodeFirst(file);
              EXPECT_EQ(image.width, 40);
              EXPECT_EQ(image.height, 8);
          }}},
    };
    return differences;
}

class PygifSuite : public ::testing::TestWithParam<std::string> {};

TEST_P(PygifSuite, ShowsWhatTheSuiteExpects)
{
    SKIP_WITHOUT_CORPUS(pygif::kSuite);
    const std::string name = GetParam();
    const pygif::Conf conf = pygif::ReadConf(name);
    const fixture::GifFileImages file =
        fixture::SplitImages(fixture::ReadFileBytes(pygif::Folder() / conf.at("config").at("input")));
    const std::vector<std::string> expected = pygif::SplitList(conf.at("config").at("frames"));

    if (const auto difference = Differences().find(name); difference != Differences().end()) {
        RecordProperty("difference", difference->second.reason);
        difference->second.check(file);
        return;
    }
    ASSERT_EQ(file.screenWidth, std::stoi(conf.at("config").at("width")));
    ASSERT_EQ(file.screenHeight, std::stoi(conf.at("config").at("height")));
    if (expected.empty()) {
        // Nothing to show: a decode error in the suite's terms, or nothing drawable. Here the
        // image may fail, or stop before its first pixel (invalid-code, overflow-codes*), or lie
        // on an empty screen; either way not a pixel shows.
        EXPECT_FALSE(AnythingVisible(file));
        return;
    }

    const bool force = conf.at("config").count("force-animation") && conf.at("config").at("force-animation") == "yes";
    const std::vector<Canvas> frames = Compose(file, force);
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const Canvas want = ReadRgba(pygif::Folder() / conf.at(expected[f]).at("pixels"));
        ASSERT_EQ(want.size(), frames[f].size()) << expected[f];
        for (std::size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(frames[f][i], want[i]) << expected[f] << ", pixel " << i % static_cast<std::size_t>(file.screenWidth)
                                             << "," << i / static_cast<std::size_t>(file.screenWidth);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, PygifSuite, ::testing::ValuesIn(pygif::CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

TEST(PygifSuiteList, HasEveryCase)
{
    SKIP_WITHOUT_CORPUS(pygif::kSuite);
    EXPECT_EQ(pygif::CaseNames().size(), 84u);
}

// What a decode must look like whatever the input: a failure with an empty image, or an image
// whose parts agree with each other.
void ExpectSane(std::span<const std::uint8_t> data, const std::string& what)
{
    IndexedImage image;
    GifDecodeError error = GifDecodeError::None;
    if (!DecodeGif(data, image, &error)) {
        EXPECT_NE(error, GifDecodeError::None) << what;
        EXPECT_TRUE(image.indices.empty()) << what;
        return;
    }
    ASSERT_TRUE(plat::codecs::PictureSizeAllowed(image.width, image.height)) << what;
    ASSERT_EQ(image.indices.size(), static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) << what;
    if (!image.rowDecoded.empty()) {
        ASSERT_EQ(image.rowDecoded.size(), static_cast<std::size_t>(image.height)) << what;
        for (const std::uint16_t count : image.rowDecoded) {
            ASSERT_LE(count, static_cast<std::uint32_t>(image.width)) << what;
        }
    }
    EXPECT_GE(image.transparentIndex, -1) << what;
    EXPECT_LE(image.transparentIndex, 255) << what;
}

// Every file, and every image of it cut out as a stream of its own.
void ExpectSaneThroughout(const fs::path& folder)
{
    int files = 0;
    for (const fs::path& path : Corpus::Files(folder)) {
        ++files;
        const Bytes bytes = fixture::ReadFileBytes(path);
        const std::string what = path.lexically_relative(Corpus::Root()).string();
        ExpectSane(bytes, what);
        const fixture::GifFileImages file = fixture::SplitImages(bytes);
        for (std::size_t i = 0; i < file.images.size(); ++i) {
            ExpectSane(file.images[i].stream, what + ", image " + std::to_string(i));
        }
    }
    EXPECT_GT(files, 0) << folder;
}

TEST(GifRobustness, EndsCleanlyOnEveryFuzzerFind)
{
    SKIP_WITHOUT_CORPUS("libnsgif");
    ExpectSaneThroughout(Corpus::Suite("libnsgif"));
}

TEST(GifRobustness, EndsCleanlyOnDamagedFiles)
{
    SKIP_WITHOUT_CORPUS("gdk-pixbuf");
    ExpectSaneThroughout(Corpus::Suite("gdk-pixbuf"));
}

TEST(GifRobustness, EndsCleanlyOnRandomDamage)
{
    // The base file of the random-corruption test, with bytes overwritten and tails cut off.
    SKIP_WITHOUT_CORPUS("gdk-pixbuf");
    const Bytes base = fixture::ReadFileBytes(Corpus::Suite("gdk-pixbuf") / "randomly-modified" / "valid.1.gif");
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = base;
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int c = 0; c < changes; ++c) {
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        }
        if (random() % 4 == 0) {
            bytes.resize(random() % bytes.size());
        }
        ExpectSane(bytes, "round " + std::to_string(round));
    }
}

}  // namespace
