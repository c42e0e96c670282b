// Pixel buffers: what resizing keeps, in place and in fresh storage, and large buffers on
// huge pages.
#include "platform/gdi/PixelBuffer.h"
#include "platform/gdi/PixelStorage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <utility>
#include <string>
#include <vector>

namespace {

using plat::gdi::PixelBuffer;
using plat::gdi::PixelStorage;

// What the buffer must hold: rows of pixels, as plain as it gets.
struct Model {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Model(int w, int h, std::uint32_t fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    void Resize(int w, int h, std::uint32_t fill)
    {
        // The copy goes row by row because a new width moves each pixel to another index: (5, 2)
        // sits at 85 when rows are 40 wide and at 125 when they are 60 wide.
        std::vector<std::uint32_t> next(static_cast<std::size_t>(w) * h, fill);
        for (int y = 0; y < std::min(h, height); ++y)
            for (int x = 0; x < std::min(w, width); ++x)
                next[static_cast<std::size_t>(y) * w + x] = pixels[static_cast<std::size_t>(y) * width + x];
        pixels = std::move(next);
        width = w;
        height = h;
    }
};

// Row plus one from bit 16 up, column plus one below, so (2, 1) gives 0x020003. A pixel is never
// zero and names its own position, and at the sizes drawn here none equals a fill from the resize
// cases, so a misplaced or overwritten pixel shows up.
std::uint32_t PatternAt(int x, int y) { return 0x010000u * static_cast<std::uint32_t>(y + 1) + static_cast<std::uint32_t>(x + 1); }

// Both must have the same size on entry: the loops run to the buffer's bounds while the model is
// indexed by its own width.
void Draw(PixelBuffer& buffer, Model& model)
{
    for (int y = 0; y < buffer.Height(); ++y)
        for (int x = 0; x < buffer.Width(); ++x) {
            buffer.Row(y)[x] = PatternAt(x, y);
            model.pixels[static_cast<std::size_t>(y) * model.width + x] = PatternAt(x, y);
        }
}

// The first pixel that differs, or "" when none does.
std::string Difference(const PixelBuffer& buffer, const Model& model)
{
    // Sizes are compared first because the loops below index both sides by the model's bounds.
    if (buffer.Width() != model.width || buffer.Height() != model.height)
        return "size " + std::to_string(buffer.Width()) + "x" + std::to_string(buffer.Height());
    for (int y = 0; y < model.height; ++y)
        for (int x = 0; x < model.width; ++x)
            if (buffer.Row(y)[x] != model.pixels[static_cast<std::size_t>(y) * model.width + x])
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

struct ResizeStep {
    int width;
    int height;
    std::uint32_t fill;
};

struct ResizeCase {
    const char* name;
    std::vector<ResizeStep> steps;
};

// Each case starts from 40x30, which is 1200 pixels. 60x20 and 20x60 have that same area, so only
// the row length changes and rows must move without a need for more room. 10x10 is 100 pixels,
// under the quarter mark of 300, and 40x31 is 1240, just past what was allocated. In the last case
// row 30 must keep 0x333333 while column 40 alone takes 0x444444.
const ResizeCase kResizeCases[] = {
    {"shrink within the storage, then grow back into it", {{30, 20, 0}, {40, 30, 0}}},
    {"wider and shorter, same area", {{60, 20, 0x0A0B0C}}},
    {"narrower and taller, same area", {{20, 60, 0x0A0B0C}}},
    {"grow past the storage", {{50, 45, 0x0D0E0F}, {41, 31, 0}}},
    {"shrink below a quarter of the storage", {{10, 10, 0}, {39, 30, 0x111111}}},
    {"to nothing and back", {{0, 30, 0}, {40, 0, 0}, {8, 9, 0x222222}}},
    {"a new fill for the new part only", {{40, 31, 0x333333}, {41, 31, 0x444444}}},
};

TEST(PixelBuffer, ResizeKeepsWhatWasDrawnInTheOverlapAndFillsTheRest)
{
    // Filled whole, the buffer owes its pixels one colour, as a new one does; the second
    // colour is one that some of the cases resize with.
    enum class Before { Drawn, Nothing, FilledWhole, FilledWholeAfterDrawing };
    const std::pair<Before, const char*> befores[] = {{Before::Drawn, ", drawn on"},
                                                      {Before::Nothing, ", never drawn on"},
                                                      {Before::FilledWhole, ", filled whole"},
                                                      {Before::FilledWholeAfterDrawing, ", drawn on, then filled whole"}};
    for (const ResizeCase& c : kResizeCases) {
        for (const auto& [before, label] : befores) {
            SCOPED_TRACE(std::string(c.name) + label);
            PixelBuffer buffer(40, 30, 0x555555);
            Model model(40, 30, 0x555555);
            std::lock_guard lock(buffer.Mutex());
            if (before == Before::Drawn || before == Before::FilledWholeAfterDrawing) Draw(buffer, model);
            if (before == Before::FilledWhole || before == Before::FilledWholeAfterDrawing) {
                buffer.FillAll(0x0A0B0C);
                model = Model(40, 30, 0x0A0B0C);
            }
            for (const ResizeStep& step : c.steps) {
                buffer.Resize(step.width, step.height, step.fill);
                model.Resize(step.width, step.height, step.fill);
                EXPECT_EQ(Difference(buffer, model), "") << "after " << step.width << "x" << step.height;
            }
        }
    }
}

TEST(PixelBuffer, CountsEveryTakingOfThePixelsForWriting)
{
    PixelBuffer buffer(4, 4);
    std::lock_guard lock(buffer.Mutex());
    const std::uint64_t before = buffer.Changes();
    const PixelBuffer& reader = buffer;
    EXPECT_EQ(reader.Row(1)[1], 0u);
    EXPECT_EQ(reader.Pixels().size(), 16u);
    EXPECT_EQ(buffer.Changes(), before) << "reading changes nothing";
    buffer.Row(2)[3] = 1;
    EXPECT_NE(buffer.Changes(), before);
    const std::uint64_t written = buffer.Changes();
    buffer.FillAll(7);
    EXPECT_NE(buffer.Changes(), written) << "a fill of every pixel is a change, written or owed";
    EXPECT_EQ(reader.Row(2)[3], 7u);
    const std::uint64_t drawn = buffer.Changes();
    buffer.Resize(5, 4);
    EXPECT_NE(buffer.Changes(), drawn) << "a resize moves pixels";
}

// A screen of pixels: large enough to be mapped where the kernel has huge pages.
constexpr int kScreenWidth = 1920;
// 1920 x 1080 is 2,073,600 pixels, or 8,294,400 bytes at four bytes each.
constexpr int kScreenHeight = 1080;

TEST(PixelBuffer, AScreenSizedBufferReadsAsItsFillAndKeepsWhatIsDrawn)
{
    const std::size_t mappedBefore = PixelStorage::MappedBytes();
    // Memory fresh from the kernel reads as zero, which would satisfy the first fill without any
    // work; the second has to be written or otherwise accounted for.
    for (std::uint32_t fill : {0u, 0xFF000000u}) {
        SCOPED_TRACE(fill);
        // Twice: the second buffer gets the first one's mapping back, drawn on, and must not
        // show what was drawn there.
        for (int round = 0; round < 2; ++round) {
            PixelBuffer buffer(kScreenWidth, kScreenHeight, fill);
            std::lock_guard lock(buffer.Mutex());
            // The expectation is asked of the storage itself, so the test holds on kernels with
            // and without huge pages.
            EXPECT_EQ(buffer.OnHugePages(), PixelStorage::MapsBlocksOf(std::size_t{kScreenWidth} * kScreenHeight));
            if (buffer.OnHugePages()) {
                EXPECT_GE(PixelStorage::MappedBytes(), mappedBefore + buffer.Pixels().size_bytes());
            }
            const PixelBuffer& reader = buffer;
            std::size_t wrong = 0;
            // Mismatches are summed and checked once, which keeps a bad fill to one failure
            // message instead of two million.
            for (std::uint32_t p : reader.Pixels()) wrong += p != fill;
            EXPECT_EQ(wrong, 0u);

            const std::size_t last = reader.Pixels().size() - 1;
            buffer.Pixels()[0] = 0x123456;
            buffer.Pixels()[last] = 0x654321;
            // Marks a diagonal at every seventh row. Row 700 is 7 x 100, so (700, 700) is marked
            // and can be looked up after both resizes; starting at 7 leaves the corner pixel
            // alone.
            for (int y = 7; y < kScreenHeight; y += 7) buffer.Row(y)[y % kScreenWidth] = 0xABCDEF;

            // Shrunk in place, then grown into fresh storage: the corner survives both.
            buffer.Resize(kScreenWidth / 2, kScreenHeight, fill);
            EXPECT_EQ(buffer.Row(0)[0], 0x123456u);
            EXPECT_EQ(buffer.Row(700)[700], 0xABCDEFu);
            // 1920 x 2160 is twice the pixels the buffer was created with, so the old storage
            // cannot hold them.
            buffer.Resize(kScreenWidth, kScreenHeight * 2, fill);
            EXPECT_EQ(buffer.Row(0)[0], 0x123456u);
            EXPECT_EQ(buffer.Row(700)[700], 0xABCDEFu);
            EXPECT_EQ(buffer.Row(0)[kScreenWidth - 1], fill) << "the right half was given up";
            // The very last pixel, which shows that the fill reached the end of the new storage.
            EXPECT_EQ(buffer.Row(kScreenHeight * 2 - 1)[kScreenWidth - 1], fill);
        }
    }
    EXPECT_EQ(PixelStorage::MappedBytes(), mappedBefore) << "every mapping is given back or kept aside";
}

TEST(PixelStorage, KeptMappingsAreBoundedAndCanBeDropped)
{
    const std::size_t screen = std::size_t{kScreenWidth} * kScreenHeight;
    if (!PixelStorage::MapsBlocksOf(screen)) GTEST_SKIP() << "this kernel offers no huge pages";
    {
        // Ten blocks of 8,294,400 bytes make 82,944,000, more than the 67,108,864 allowed below,
        // so the cache cannot keep them all when the vector releases them.
        std::vector<PixelStorage> many;
        for (int i = 0; i < 10; ++i) many.emplace_back(screen, 0x0F0F0F);
    }
    EXPECT_LE(PixelStorage::CachedBytes(), std::size_t{64} << 20);
    // Without this a cache that keeps nothing would pass the upper bound too.
    EXPECT_GT(PixelStorage::CachedBytes(), 0u);
    PixelStorage::DropCache();
    EXPECT_EQ(PixelStorage::CachedBytes(), 0u);
}

}  // namespace
