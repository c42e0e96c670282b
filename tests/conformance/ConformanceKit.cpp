#include "tests/conformance/ConformanceKit.h"

#include "tools/support/FileBytes.h"

#include <png.h>

#include <cctype>
#include <cstdio>
#include <sstream>

namespace conformance {

COLORREF FlatFill() { return RGB(240, 240, 240); }

namespace {

PixelImage Flatten(const std::uint8_t* rgba, int width, int height)
{
    PixelImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint8_t* p = rgba + 4 * i;
        // GIF pixels are either opaque or absent: the suites never write partial alpha.
        image.pixels[i] = p[3] == 0 ? FlatFill() : RGB(p[0], p[1], p[2]);
    }
    return image;
}

std::string Hex(COLORREF c)
{
    // COLORREF keeps red in the low byte, so RGB(255, 0, 0) prints as 0x0000FF.
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(c));
    return text;
}

}  // namespace

std::optional<PixelImage> ReadRgbaCanvas(const fs::path& path, int width, int height)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    const std::vector<std::uint8_t> bytes = fixture::ReadFileBytes(path);
    // Four bytes a pixel: a 2x3 canvas must have exactly 24. The empty test also turns away a
    // canvas of zero size, which would otherwise match an empty file.
    if (bytes.size() != static_cast<std::size_t>(width) * height * 4 || bytes.empty()) return std::nullopt;
    return Flatten(bytes.data(), width, height);
}

std::optional<PixelImage> ReadPngCanvas(const fs::path& path)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
    // Set between the two reads: it makes libpng convert whatever the PNG stores to 8-bit RGBA,
    // and PNG_IMAGE_SIZE below depends on it.
    png.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    return Flatten(rgba.data(), static_cast<int>(png.width), static_cast<int>(png.height));
}

PixelImage Uniform(int width, int height, COLORREF color)
{
    PixelImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height, color);
    return image;
}

::testing::AssertionResult SameCanvas(const PixelImage& surface, const PixelImage& expected)
{
    if (surface.width != expected.width || surface.height != expected.height)
        return ::testing::AssertionFailure() << "surface " << surface.width << "x" << surface.height << ", expected "
                                             << expected.width << "x" << expected.height;
    int differing = 0;
    std::ostringstream first;
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            if (surface.At(x, y) == expected.At(x, y)) continue;
            // Each difference is counted, but only the first five are spelled out, to keep the
            // message short.
            if (differing++ < 5)
                first << " (" << x << "," << y << "): " << Hex(surface.At(x, y)) << " not " << Hex(expected.At(x, y))
                      << ";";
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " of " << surface.pixels.size()
                                         << " pixels differ (COLORREF 0xBBGGRR), first:" << first.str();
}

BOOL PlaybackTest::LoadFile(CAnimoraWnd& w, const fs::path& path)
{
    const std::vector<std::uint8_t> bytes = fixture::ReadFileBytes(path);
    EXPECT_FALSE(bytes.empty()) << path;
    EXPECT_TRUE(w.AttachToControl(control));
    return Load(w, bytes);
}

bool PlaybackTest::PlayOneLoop(CAnimoraWnd& w, std::vector<Step>& steps)
{
    steps.clear();
    const std::size_t frameCount = w.frames.size();
    // Taken before the start, so that earlier waits are not mistaken for this loop's. With 2
    // already recorded, step 0 waits for a count of 3 and reads entry 2.
    const std::size_t before = waits.WaitCount();
    EXPECT_EQ(w.StartAnimation(), 0) << "the multi-frame path reports 0 while it plays";
    if (!w.animationThread) {
        ADD_FAILURE() << "no animation thread";
        return false;
    }
    // Runs one step more than there are frames: 3 frames give 4 steps and 3 expired waits. The
    // last wait is left for StopAnimation to end.
    for (std::size_t i = 0; i <= frameCount; ++i) {
        if (!waits.WaitForWaitCount(before + i + 1)) {
            ADD_FAILURE() << "the thread did not reach the wait of step " << i;
            w.StopAnimation();
            return false;
        }
        const plat::testing::RecordedWait wait = waits.Waits()[before + i];
        EXPECT_EQ(wait.handle, w.stopEvent) << "step " << i << " waits on the stop event";
        steps.push_back({wait.timeoutMs, w.currentFrame, Surface(w)});
        if (i < frameCount) {
            // Only after the step is recorded, since the thread may then go on to change
            // currentFrame and the surface.
            EXPECT_TRUE(waits.ExpireWait());
        }
    }
    w.StopAnimation();
    return true;
}

void PlaybackTest::ShowSingle(CAnimoraWnd& w)
{
    EXPECT_EQ(w.IsMultiFrameGif(), 0);
    EXPECT_EQ(w.StartAnimation(), 1) << "a single picture is drawn once";
    EXPECT_EQ(w.animationThread, nullptr);
    // The count covers the whole fixture, so this helper suits only tests in which nothing has
    // waited before.
    EXPECT_EQ(waits.WaitCount(), 0u) << "nothing waits for a single picture";
}

void PlaybackTest::ExpectAllReleased()
{
    // The window goes before the check, so that what it holds is not counted as left over. A test
    // may have destroyed it already, hence IsWindow.
    if (host && IsWindow(host)) DestroyWindow(host);
    host = nullptr;
    ExpectNothingLeft();
}

std::string TestName(const std::string& caseName)
{
    std::string name = caseName;
    // "a-b.gif" becomes "a_b_gif". Cases that differ only in punctuation would get the same name.
    // The cast is needed because isalnum is undefined for negative char values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace conformance
