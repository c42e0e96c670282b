// The forms of the program's three GIF resources, read block by block: what the picture
// window relies on (a NETSCAPE loop first, a graphic control extension before every image,
// the global table alone) and what each picture's place in the dialogs fixes (size, colours,
// frames).
#include "tests/res/ResourceBytes.h"

#include "app/resource.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace {

using restest::U16;

struct Frame {
    unsigned delay = 0, disposal = 0;
    bool transparent = false;
    unsigned left = 0, top = 0, width = 0, height = 0;
    bool localTable = false, interlaced = false;
};

struct GifForm {
    std::string header;
    unsigned width = 0, height = 0;
    unsigned tableEntries = 0;  // 0: no global table
    // Each block after the table as one letter: L the NETSCAPE2.0 loop (count 0), A another
    // application extension, G a graphic control extension, I an image, C a comment, T the
    // trailer.
    std::string blocks;
    std::vector<Frame> frames;
    bool complete = false;  // the trailer is the last byte
};

// Passes over a chain of sub-blocks; false when it runs past the end.
bool SkipSubBlocks(std::span<const std::uint8_t> b, std::size_t& at)
{
    while (at < b.size()) {
        const std::size_t n = b[at++];
        if (n == 0) return true;
        at += n;
    }
    return false;
}

GifForm Read(std::span<const std::uint8_t> b)
{
    GifForm form;
    if (b.size() < 13) return form;
    form.header.assign(b.begin(), b.begin() + 6);
    form.width = U16(b, 6);
    form.height = U16(b, 8);
    if (b[10] & 0x80) form.tableEntries = 2u << (b[10] & 7);
    std::size_t at = 13 + 3 * form.tableEntries;
    Frame pending;
    while (at < b.size()) {
        const std::uint8_t kind = b[at];
        if (kind == 0x3B) {
            form.blocks += 'T';
            form.complete = at + 1 == b.size();
            return form;
        }
        if (kind == 0x2C && at + 10 <= b.size()) {
            Frame f = pending;
            f.left = U16(b, at + 1);
            f.top = U16(b, at + 3);
            f.width = U16(b, at + 5);
            f.height = U16(b, at + 7);
            f.localTable = b[at + 9] & 0x80;
            f.interlaced = b[at + 9] & 0x40;
            at += 10 + (f.localTable ? 3u * (2u << (b[at + 9] & 7)) : 0) + 1;  // and the LZW code size
            if (!SkipSubBlocks(b, at)) return form;
            form.frames.push_back(f);
            form.blocks += 'I';
            pending = Frame{};
        } else if (kind == 0x21 && at + 2 < b.size()) {
            const std::uint8_t label = b[at + 1];
            if (label == 0xF9 && at + 8 <= b.size()) {
                pending.disposal = (b[at + 3] >> 2) & 7;
                pending.transparent = b[at + 3] & 1;
                pending.delay = U16(b, at + 4);
                form.blocks += 'G';
            } else if (label == 0xFF && at + 19 <= b.size()) {
                const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at + 3), b.begin() + static_cast<std::ptrdiff_t>(at + 14));
                const bool loop = id == "NETSCAPE2.0" && b[at + 2] == 11 && b[at + 14] == 3 && b[at + 15] == 1 && U16(b, at + 16) == 0;
                form.blocks += loop ? 'L' : 'A';
            } else {
                form.blocks += label == 0xFE ? 'C' : '?';
            }
            at += 2;
            if (!SkipSubBlocks(b, at)) return form;
        } else {
            form.blocks += '?';
            return form;
        }
    }
    return form;
}

struct WantGif {
    WORD id;
    const char* name;
    unsigned width, height, tableEntries, frames;
    bool wholeScreenFrames;
    bool commentBeforeTrailer;
};

void PrintTo(const WantGif& g, std::ostream* os) { *os << g.name; }

class Pictures : public testing::TestWithParam<WantGif> {};

TEST_P(Pictures, HaveTheFormThePictureWindowPlays)
{
    const WantGif& want = GetParam();
    const GifForm gif = Read(restest::ResourceSpan("GIF", want.id));
    EXPECT_EQ(gif.header, "GIF89a");
    EXPECT_EQ(gif.width, want.width);
    EXPECT_EQ(gif.height, want.height);
    EXPECT_EQ(gif.tableEntries, want.tableEntries);
    EXPECT_TRUE(gif.complete) << "blocks: " << gif.blocks;

    std::string blocks = "L";
    for (unsigned i = 0; i < want.frames; ++i) blocks += "GI";
    blocks += want.commentBeforeTrailer ? "CT" : "T";
    EXPECT_EQ(gif.blocks, blocks) << "the loop first, a control extension before every image";

    std::set<std::tuple<unsigned, unsigned, unsigned, unsigned>> rectangles;
    for (std::size_t i = 0; i < gif.frames.size(); ++i) {
        const Frame& f = gif.frames[i];
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(f.delay, 10u);
        EXPECT_EQ(f.disposal, 2u);
        EXPECT_TRUE(f.transparent);
        EXPECT_FALSE(f.localTable);
        EXPECT_FALSE(f.interlaced);
        EXPECT_LE(f.left + f.width, gif.width);
        EXPECT_LE(f.top + f.height, gif.height);
        if (want.wholeScreenFrames) {
            EXPECT_EQ(f.left, 0u);
            EXPECT_EQ(f.top, 0u);
            EXPECT_EQ(f.width, gif.width);
            EXPECT_EQ(f.height, gif.height);
        }
        rectangles.emplace(f.left, f.top, f.width, f.height);
    }
    if (!want.wholeScreenFrames) {
        EXPECT_GT(rectangles.size(), 1u) << "the frames cover rectangles of their own";
    }
}

INSTANTIATE_TEST_SUITE_P(Program, Pictures,
                         testing::Values(WantGif{IDR_BANNER_GIF, "Banner", 218, 80, 256, 38, false, false},
                                         WantGif{IDR_TITLE_GIF, "Title", 35, 38, 16, 5, true, false},
                                         WantGif{IDR_CREDIT_GIF, "Credit", 40, 15, 64, 7, true, true}),
                         [](const testing::TestParamInfo<WantGif>& info) { return std::string(info.param.name); });

}  // namespace
