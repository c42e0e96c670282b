// The decoder against giflib, image by image: files made at test time by ImageMagick and
// gifsicle, and every corpus file giflib reads to the end.
#include "platform/codecs/GifDecoder.h"
#include "tools/support/Corpus.h"
#include "tests/support/CorpusSkip.h"
#include "tools/support/FileBytes.h"
#include "tools/support/GifBuilder.h"
#include "tests/support/GifFileImages.h"

#include <gtest/gtest.h>

#if defined(ANIMORA_HAVE_GIFLIB)

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using fixture::GifBuilder;
using fixture::LzwEncoder;
using plat::codecs::DecodeGif;
using plat::codecs::GifDecodeError;
using plat::codecs::IndexedImage;

// A read cursor over bytes it does not own. It starts at 0 and only ReadMemory moves it, by what
// it copied, so it never passes the end of the bytes.
struct MemorySource {
    const Bytes* bytes;
    std::size_t at;
};

// The input callback handed to DGifOpen. At the end of the data it hands out what is left and then
// 0: with 10 bytes, the cursor at 8 and 5 asked for, it copies 2. giflib takes such a short count
// as a read error, which is how a cut-off file comes to be refused. The subtraction cannot wrap
// because the cursor stays within the bytes.
int ReadMemory(GifFileType* gif, GifByteType* out, int length)
{
    auto* source = static_cast<MemorySource*>(gif->UserData);
    const std::size_t n = std::min(source->bytes->size() - source->at, static_cast<std::size_t>(length));
    std::memcpy(out, source->bytes->data() + source->at, n);
    source->at += n;
    return static_cast<int>(n);
}

// Closing frees what hangs off the handle too, so saved images and colour maps taken from a
// GiflibFile are valid only while it lives.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GiflibFile = std::unique_ptr<GifFileType, GifCloser>;

// The whole file through DGifSlurp; null when giflib cannot read it to the end.
GiflibFile Slurp(const Bytes& bytes)
{
    // giflib keeps this object's address and calls ReadMemory with it during both DGifOpen and
    // DGifSlurp, so it has to outlive both calls.
    MemorySource source{&bytes, 0};
    int error = 0;
    GiflibFile gif(DGifOpen(&source, ReadMemory, &error));
    // DGifOpen already reads the signature and the screen descriptor, so a damaged start gives a
    // null handle, which must be ruled out before the slurp. When only the slurp fails, returning
    // null still closes the open handle through its deleter.
    if (!gif || DGifSlurp(gif.get()) != GIF_OK) {
        return nullptr;
    }
    gif->UserData = nullptr;  // the source dies with this call
    return gif;
}

// Decodes every image of the file on its own stream and compares it with giflib's reading:
// indices (giflib puts interlaced rows in place as well), the colour table and transparency.
// Returns how many images were compared.
int ExpectSameAsGiflib(const Bytes& bytes, const std::string& what)
{
    const GiflibFile gif = Slurp(bytes);
    if (!gif) {
        ADD_FAILURE() << what << ": giflib cannot read it";
        return 0;
    }
    // DecodeGif yields one image per stream while giflib holds all of them at once, so the file is
    // first split into one stream for each image.
    const fixture::GifFileImages file = fixture::SplitImages(bytes);
    EXPECT_EQ(file.images.size(), static_cast<std::size_t>(gif->ImageCount)) << what;
    // The check above records a difference in count but does not stop, so the smaller count keeps
    // both lists in range below.
    const int count = std::min(gif->ImageCount, static_cast<int>(file.images.size()));
    for (int i = 0; i < count; ++i) {
        const std::string image = what + ", image " + std::to_string(i);
        const SavedImage& theirs = gif->SavedImages[i];
        const int width = theirs.ImageDesc.Width;
        const int height = theirs.ImageDesc.Height;
        IndexedImage ours;
        GifDecodeError error{};
        const bool decoded = DecodeGif(file.images[static_cast<std::size_t>(i)].stream, ours, &error);
        // giflib may save an image with a side of 0, but our decoder has to refuse it, and with
        // this very error. Such images, like the oversized ones next, still count in the returned
        // number.
        if (width == 0 || height == 0) {
            EXPECT_EQ(error, GifDecodeError::EmptyImage) << image;
            continue;
        }
        // The limit is asked of the decoder's own rule, so this check follows it if the limit
        // changes.
        if (!plat::codecs::PictureSizeAllowed(width, height)) {
            EXPECT_EQ(error, GifDecodeError::TooLarge) << image;
            continue;
        }
        if (!decoded) {
            ADD_FAILURE() << image << ": not decoded, error " << static_cast<int>(error);
            continue;
        }
        EXPECT_EQ(ours.width, width) << image;
        EXPECT_EQ(ours.height, height) << image;
        EXPECT_TRUE(ours.rowDecoded.empty()) << image << ": giflib read every pixel";
        const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        // The sizes are compared first so that memcmp never reads past the end of a shorter
        // result. The mismatch search runs only to name the first differing pixel: in an image 160
        // wide, pixel 325 is column 5 of row 2.
        if (ours.indices.size() != pixels || std::memcmp(ours.indices.data(), theirs.RasterBits, pixels) != 0) {
            const auto at = std::mismatch(ours.indices.begin(), ours.indices.end(), theirs.RasterBits).first - ours.indices.begin();
            ADD_FAILURE() << image << (theirs.ImageDesc.Interlace ? " (interlaced)" : "") << ": indices differ from pixel "
                          << at;
        }
        // An image's own table wins over the screen's. With neither, the map is null and no
        // colours are compared; otherwise just the entries giflib holds are, not the rest of our
        // palette.
        const ColorMapObject* map = theirs.ImageDesc.ColorMap ? theirs.ImageDesc.ColorMap : gif->SColorMap;
        for (int c = 0; map && c < map->ColorCount; ++c) {
            const GifColorType& rgb = map->Colors[c];
            EXPECT_EQ(ours.palette[static_cast<std::size_t>(c)],
                      std::uint32_t{rgb.Red} << 16 | std::uint32_t{rgb.Green} << 8 | rgb.Blue)
                << image << ", colour " << c;
        }
        // Both ways of having no transparency end as -1: giflib returns an error when the image
        // has no control extension, and sets TransparentColor to -1 when the extension's flag is
        // clear.
        GraphicsControlBlock control{};
        const int transparent = DGifSavedExtensionToGCB(gif.get(), i, &control) == GIF_OK ? control.TransparentColor : -1;
        EXPECT_EQ(ours.transparentIndex, transparent) << image;
    }
    return count;
}

// The answer is the shell's exit status, 0 when it finds the tool. The name goes into the command
// line unquoted, so pass plain program names.
bool HasTool(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// Gives each test a scratch folder named after the process and the test, so tests running side by
// side in separate processes do not overwrite each other's files, several of which share names.
class MadeFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::path(::testing::TempDir()) /
              ("gif-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // With an error code given, a folder that cannot be removed does not throw and fail a test
        // that has passed.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Runs the command in the scratch folder and reads back the file it made.
    Bytes Make(const std::string& command, const std::string& output)
    {
        // The commands name their files relative to the scratch folder, and the && keeps them from
        // running anywhere else if the cd fails. A later command can therefore read what an
        // earlier one wrote.
        const std::string line = "cd '" + dir.string() + "' && " + command + " > /dev/null 2>&1";
        EXPECT_EQ(std::system(line.c_str()), 0) << command;
        // A missing file comes back as empty bytes, which the callers assert against before they
        // compare anything.
        return fs::exists(dir / output) ? fixture::ReadFileBytes(dir / output) : Bytes{};
    }

    fs::path dir;
};

TEST_F(MadeFiles, ImageMagickOutputMatchesGiflib)
{
    if (!HasTool("convert")) {
        GTEST_SKIP() << "ImageMagick's convert is not installed: no files made by it to compare";
    }
    struct Case {
        const char* name;
        const char* command;
    };
    // Each name must be the file its command writes, since that is what Make reads back. The seeds
    // are fixed so that the random pictures repeat from run to run.
    const Case cases[] = {
        {"plasma.gif", "convert -seed 11 -size 160x120 plasma:fractal plasma.gif"},
        {"interlaced.gif", "convert -seed 11 -size 160x120 plasma:fractal -interlace GIF interlaced.gif"},
        {"noise.gif", "convert -seed 5 -size 97x61 xc: +noise Random noise.gif"},
        {"two.gif", "convert -size 64x48 gradient:black-white -colors 2 two.gif"},
        {"eight.gif", "convert -seed 3 -size 99x37 plasma:fractal -colors 8 eight.gif"},
        {"thirty-two.gif", "convert -seed 3 -size 61x83 plasma:fractal -colors 32 -interlace GIF thirty-two.gif"},
        {"photo.gif", "convert rose: photo.gif"},
        {"animation.gif", "convert -seed 2 -delay 10 -size 40x30 plasma:fractal plasma:fractal plasma:fractal "
                          "-layers Optimize animation.gif"},
        {"transparent.gif", "convert -size 50x40 xc:none -fill red -draw 'circle 25,20 25,5' transparent.gif"},
    };
    for (const Case& c : cases) {
        const Bytes bytes = Make(c.command, c.name);
        ASSERT_FALSE(bytes.empty()) << c.command;
        EXPECT_GT(ExpectSameAsGiflib(bytes, c.name), 0);
    }
}

TEST_F(MadeFiles, GifsicleOutputMatchesGiflib)
{
    if (!HasTool("gifsicle")) {
        GTEST_SKIP() << "gifsicle is not installed: no files made by it to compare";
    }
    // gifsicle rewrites the LZW data with an encoder of its own; its inputs are written here.
    Bytes pixels(std::size_t{150} * 100);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Blocks 9 pixels wide and 7 high, disturbed by a scrambled pixel number. For pixel 1509
        // (column 9, row 10) the first two terms are 1 and 16. The cast keeps the low byte, so
        // every value is a valid index into the 256-entry table.
        pixels[i] = static_cast<std::uint8_t>((i % 150) / 9 + (i / 150) / 7 * 16 + (i * 2654435761u >> 29));
    }
    const Bytes source = fixture::GifBuilder()
                             .Screen(150, 100)
                             .GlobalTable(256)
                             .Image({.width = 150, .height = 100, .minCodeSize = 8, .pixels = pixels})
                             .Build();
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before gifsicle opens it.
    std::ofstream(dir / "source.gif", std::ios::binary)
        .write(reinterpret_cast<const char*>(source.data()), static_cast<std::streamsize>(source.size()));
    struct Case {
        const char* name;
        const char* command;
    };
    // The order matters: animation.gif is put together from four.gif and two.gif, which the cases
    // before it make.
    const Case cases[] = {
        {"same.gif", "gifsicle source.gif -o same.gif"},
        {"interlaced.gif", "gifsicle -i source.gif -o interlaced.gif"},
        {"four.gif", "gifsicle --colors 4 source.gif -o four.gif"},
        {"two.gif", "gifsicle --colors 2 -i source.gif -o two.gif"},
        {"animation.gif", "gifsicle -O3 --delay 5 source.gif four.gif two.gif source.gif -o animation.gif"},
        {"lossy.gif", "gifsicle --lossy=80 source.gif -o lossy.gif"},
    };
    for (const Case& c : cases) {
        const Bytes bytes = Make(c.command, c.name);
        ASSERT_FALSE(bytes.empty()) << c.command;
        EXPECT_GT(ExpectSameAsGiflib(bytes, c.name), 0);
    }
}

TEST(CorpusFiles, MatchGiflibWhereGiflibReadsThemFully)
{
    SKIP_WITHOUT_CORPUS("");
    const fs::path corpus = fixture::Corpus::Root();
    int files = 0;
    for (const fs::path& path : fixture::Corpus::Files(corpus, ".gif")) {
        const Bytes bytes = fixture::ReadFileBytes(path);
        // Slurping here only selects files. ExpectSameAsGiflib reads the file again and would
        // report a failure for one giflib refuses.
        if (!Slurp(bytes)) {
            continue;
        }
        ExpectSameAsGiflib(bytes, path.lexically_relative(corpus).string());
        ++files;
    }
    // Without a lower bound the test would pass with nothing compared, for instance if giflib
    // refused every file.
    EXPECT_GT(files, 80) << "the corpus holds about ninety files that giflib reads to the end";
}

// The decoder's leniencies set against giflib's: where giflib reads a file that bends the
// format, it must read it as we do; where it refuses one that we read, that is recorded here
// too, so that GifFormat.md says of giflib only what this test shows.
TEST(GiflibAgreement, LenientReadingsGiflibSharesOrRefuses)
{
    // Works on a copy, so the stream passed in stays as it was, and an offset past the end throws
    // instead of writing outside the bytes.
    const auto patched = [](Bytes bytes, std::size_t at, std::uint8_t value) {
        bytes.at(at) = value;
        return bytes;
    };
    // A 3 x 2 image on a screen of its size, with a 4-colour global table unless told, its
    // code stream given as it is.
    struct Shape {
        // The default codes are a clear (4), six literals for the 3 x 2 pixels and the end code
        // (5). A case that changes the size has to bring codes to match, unless the mismatch is
        // its point.
        std::uint16_t width = 3;
        std::uint16_t height = 2;
        std::vector<int> codes = {4, 3, 1, 2, 1, 2, 3, 5};
        int tableEntries = 4;
        int minCodeSize = 2;
        bool extensions = false;
        bool trailer = true;
    };
    const auto gif = [](const Shape& shape) {
        GifBuilder builder;
        builder.Screen(shape.width, shape.height);
        if (shape.tableEntries > 0) {
            builder.GlobalTable(shape.tableEntries);
        }
        if (shape.extensions) {
            // A comment and an extension of a label no version defines.
            builder.GraphicControl({.transparentIndex = 1}).Raw({0x21, 0xFE, 2, 'h', 'i', 0x00, 0x21, 0x2A, 1, 'x', 0x00});
        }
        // The codes are packed for minimum code size 2 whatever the shape says, so another
        // minCodeSize changes only the size byte that is declared.
        builder.Image({.width = shape.width,
                       .height = shape.height,
                       .minCodeSize = shape.minCodeSize,
                       .rawData = LzwEncoder::PackCodes(2, shape.codes)});
        if (!shape.trailer) {
            builder.NoTrailer();
        }
        return builder.Build();
    };
    const auto withCodes = [&](std::uint16_t width, std::uint16_t height, std::vector<int> codes) {
        return gif({.width = width, .height = height, .codes = std::move(codes)});
    };
    enum class Edit { None, NoClearFirst, NoEndCode };
    const auto encoded = [&](LzwEncoder::FullTable whenFull, Edit edit) {
        // Noise: short strings, so the table fills long before the image ends.
        const Bytes pixels = fixture::NoisePixels(200, 200, 4, 5);
        // The codes are taken as numbers, before packing, so that a whole code can be dropped from
        // either end and the rest is then packed without a gap.
        std::vector<int> codes = LzwEncoder(2, whenFull).EncodeCodes(pixels);
        EXPECT_GT(codes.size(), 4096u + 1000u) << "the table must fill well before the end";
        if (edit == Edit::NoClearFirst) {
            codes.erase(codes.begin());
        } else if (edit == Edit::NoEndCode) {
            codes.pop_back();
        }
        return gif({.width = 200, .height = 200, .codes = std::move(codes)});
    };
    const Bytes whole = gif({});

    // ReadsAlike runs the full comparison, pixels and colours included. Refuses means that Slurp
    // gives null. ReadsOtherwise means that giflib reads to the end while our image lacks pixels.
    enum class Giflib { ReadsAlike, ReadsOtherwise, Refuses };
    struct Case {
        const char* name;
        Bytes bytes;
        Giflib giflib;
    };
    // Offset 4 is the 9 of GIF89a and 10 the screen's packed byte. Offsets 27 and 29 are the high
    // bytes of the image's left and top after a 4-colour table, so a 1 there moves it 256 pixels
    // out each way. Cutting 4 bytes takes the trailer, the terminator and two data bytes; the 16
    // bits left hold the clear and four pixels.
    const Case cases[] = {
        {"GIF87a with GIF89a extensions", patched(gif({.extensions = true}), 4, '7'), Giflib::ReadsAlike},
        {"extension of unknown label", gif({.extensions = true}), Giflib::ReadsAlike},
        {"no colour table", gif({.tableEntries = 0}), Giflib::ReadsAlike},
        {"table size bits without the flag", patched(gif({.tableEntries = 0}), 10, 0x07), Giflib::ReadsAlike},
        {"index past the colour table", gif({.tableEntries = 2}), Giflib::ReadsAlike},
        {"image outside the logical screen", patched(patched(gif({}), 27, 0x01), 29, 0x01), Giflib::ReadsAlike},
        {"first code not a clear code", encoded(LzwEncoder::FullTable::Clear, Edit::NoClearFirst), Giflib::ReadsAlike},
        {"clear codes in a row", withCodes(3, 1, {4, 4, 4, 1, 2, 3, 5}), Giflib::ReadsAlike},
        {"deferred clear", encoded(LzwEncoder::FullTable::Defer, Edit::None), Giflib::ReadsAlike},
        {"no end code after the last pixel", encoded(LzwEncoder::FullTable::Clear, Edit::NoEndCode), Giflib::ReadsAlike},
        {"codes after the last pixel", withCodes(2, 1, {4, 1, 2, 3, 0, 1, 5}), Giflib::ReadsAlike},
        {"no trailer", gif({.trailer = false}), Giflib::Refuses},
        {"data cut off inside the image", Bytes(whole.begin(), whole.end() - 4), Giflib::Refuses},
        {"end code before the last pixel", withCodes(2, 2, {4, 1, 5}), Giflib::Refuses},
        // giflib decodes on past the bad code and makes up the pixels it stands for.
        {"code past the next free entry", withCodes(5, 1, {4, 1, 2, 3, 9, 5}), Giflib::ReadsOtherwise},
    };
    for (const Case& c : cases) {
        if (c.giflib == Giflib::ReadsAlike) {
            EXPECT_GT(ExpectSameAsGiflib(c.bytes, c.name), 0) << c.name;
            continue;
        }
        IndexedImage ours;
        // Refusal by giflib is no excuse for ours: in each of these cases DecodeGif has to
        // succeed, even if only part of the pixels came out.
        EXPECT_TRUE(DecodeGif(c.bytes, ours)) << c.name << ": we keep what decoded";
        const GiflibFile theirs = Slurp(c.bytes);
        if (c.giflib == Giflib::Refuses) {
            EXPECT_EQ(theirs, nullptr) << c.name << ": giflib reads it after all";
        } else {
            EXPECT_NE(theirs, nullptr) << c.name << ": giflib refuses it";
            EXPECT_FALSE(ours.rowDecoded.empty()) << c.name << ": where giflib has every pixel, ours stops early";
        }
    }
    // No code of the image can be read: neither of the two makes a picture of it.
    const Bytes wideCodes = gif({.minCodeSize = 12});
    IndexedImage ours;
    EXPECT_FALSE(DecodeGif(wideCodes, ours)) << "minimum code size 12";
    EXPECT_EQ(Slurp(wideCodes), nullptr) << "minimum code size 12";
}

// Two-colour images written with the smallest code size there is: clear 2, end 3, the first
// code 2 bits wide and the codes after it 3. A one-pixel image (as real files have them), a
// short one that crosses the widths early, and noise that fills the table and clears it.
TEST(GiflibAgreement, MinimumCodeSizeOneDecodesAsGiflibDecodesIt)
{
    struct Case {
        const char* name;
        std::uint16_t width;
        std::uint16_t height;
        Bytes pixels;
    };
    const Case cases[] = {
        {"one pixel", 1, 1, {1}},
        {"a short run", 9, 1, {1, 0, 1, 0, 1, 1, 0, 0, 1}},
        {"noise past a full table", 400, 400, fixture::NoisePixels(400, 400, 2, 21)},
    };
    for (const Case& c : cases) {
        LzwEncoder encoder(1);
        const Bytes codes = encoder.Encode(c.pixels);
        const Bytes gif = GifBuilder()
                              .Screen(c.width, c.height)
                              .GlobalTable(2)
                              .Image({.width = c.width, .height = c.height, .minCodeSize = 1, .rawData = codes})
                              .Build();
        EXPECT_EQ(ExpectSameAsGiflib(gif, c.name), 1) << c.name;
        IndexedImage ours;
        ASSERT_TRUE(DecodeGif(gif, ours)) << c.name;
        EXPECT_EQ(ours.indices, c.pixels) << c.name;
        if (c.pixels.size() > 10000) {
            EXPECT_GT(encoder.ClearCodesWritten(), 1) << c.name << ": the table must fill";
        }
    }
}

}  // namespace

#endif  // ANIMORA_HAVE_GIFLIB
