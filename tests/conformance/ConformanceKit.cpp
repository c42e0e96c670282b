#include "tests/conformance/ConformanceKit.h"

#include <png.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace conformance {

std::vector<std::uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(c));
    return text;
}

}  // namespace

std::optional<PixelImage> ReadRgbaCanvas(const fs::path& path, int width, int height)
{
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    if (bytes.size() != static_cast<std::size_t>(width) * height * 4 || bytes.empty()) return std::nullopt;
    return Flatten(bytes.data(), width, height);
}

std::optional<PixelImage> ReadPngCanvas(const fs::path& path)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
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
            if (differing++ < 5)
                first << " (" << x << "," << y << "): " << Hex(surface.At(x, y)) << " not " << Hex(expected.At(x, y))
                      << ";";
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " of " << surface.pixels.size()
                                         << " pixels differ (COLORREF 0xBBGGRR), first:" << first.str();
}

namespace {

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    const auto last = s.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

}  // namespace

Conf ReadConf(const fs::path& path)
{
    Conf conf;
    std::ifstream in(path);
    std::string section;
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']')
            section = line.substr(1, line.size() - 2);
        else if (const auto eq = line.find('='); eq != std::string::npos)
            conf[section][Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
    }
    return conf;
}

std::vector<std::string> SplitList(const std::string& list)
{
    std::vector<std::string> items;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!Trim(item).empty()) items.push_back(Trim(item));
    return items;
}

BOOL PlaybackTest::LoadFile(CAnimoraWnd& w, const fs::path& path)
{
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    EXPECT_FALSE(bytes.empty()) << path;
    EXPECT_TRUE(w.AttachToControl(control));
    return Load(w, bytes);
}

bool PlaybackTest::PlayOneLoop(CAnimoraWnd& w, std::vector<Step>& steps)
{
    steps.clear();
    const std::size_t frameCount = w.frames.size();
    const std::size_t before = waits.WaitCount();
    EXPECT_EQ(w.StartAnimation(), 0) << "the multi-frame path reports 0 while it plays";
    if (!w.animationThread) {
        ADD_FAILURE() << "no animation thread";
        return false;
    }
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
    EXPECT_EQ(waits.WaitCount(), 0u) << "nothing waits for a single picture";
}

void PlaybackTest::ExpectAllReleased()
{
    if (host && IsWindow(host)) DestroyWindow(host);
    host = nullptr;
    ExpectNothingLeft();
}

std::string TestName(const std::string& caseName)
{
    std::string name = caseName;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace conformance
