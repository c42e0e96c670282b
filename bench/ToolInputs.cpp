#include "bench/BenchInput.h"

#include "bench/FrameStreams.h"
#include "bench/SourcePixels.h"

#include "tools/support/ChildProcess.h"
#include "tools/support/FileBytes.h"
#include "tools/support/RunCommand.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <system_error>

namespace bench {
namespace {

namespace fs = std::filesystem;

// A scratch folder of its own, gone with everything in it when the inputs are read.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "animora-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return path; }

private:
    fs::path path;
};

// Quantising a 1920 x 1080 picture takes seconds; a tool still at work after this is stuck.
constexpr auto kToolTimeout = std::chrono::seconds(180);

bool Run(const std::string& tool, const std::vector<std::string>& arguments)
{
    const auto code = fixture::RunCommand(tool, arguments, {}, kToolTimeout);
    return code && *code == 0;
}

std::vector<std::string> WriteFrames(const fs::path& folder, const std::string& stem, const std::vector<RgbImage>& frames)
{
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%s-%03zu.ppm", stem.c_str(), i);
        const fs::path path = folder / name;
        if (!WritePpm(path, frames[i])) return {};
        paths.push_back(path.string());
    }
    return paths;
}

std::optional<BenchInput> Read(const std::string& name, const fs::path& path, InputKind kind)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    BenchInput input;
    input.name = name;
    input.bytes = fixture::ReadFileBytes(path);
    input.kind = kind;
    Describe(input);
    if (input.frames < 1) return std::nullopt;
    return input;
}

}  // namespace

std::vector<BenchInput> MakeToolInputs(std::string& note)
{
    std::vector<BenchInput> inputs;
    std::vector<std::string> missing;
    std::string magick;
    for (const char* candidate : {"magick", "convert"})
        if (!fixture::ChildProcess::FindOnPath(candidate).empty()) {
            magick = candidate;
            break;
        }
    const bool gifsicle = !fixture::ChildProcess::FindOnPath("gifsicle").empty();
    if (magick.empty()) missing.push_back("ImageMagick (magick or convert)");
    if (!gifsicle) missing.push_back("gifsicle");
    ScratchFolder scratch;
    if (scratch.Path().empty()) {
        note = "the inputs made with ImageMagick and gifsicle are left out: no scratch folder";
        return inputs;
    }
    const fs::path& dir = scratch.Path();
    std::vector<std::string> failed;

    if (!magick.empty()) {
        // A camera pan over a landscape, each frame quantised on its own with error diffusion,
        // so every frame brings its own palette. (ImageMagick takes some 150 ms a frame.)
        const RgbImage land = PhotoScene(1280, 540, 11);
        std::vector<RgbImage> pan;
        for (int t = 0; t < 24; ++t) pan.push_back(Crop(land, t * 26, 90 + (t % 12 < 6 ? t % 6 : 6 - t % 6) * 5, 640, 360));
        std::vector<std::string> args{"-delay", "4"};
        const std::vector<std::string> frames = WriteFrames(dir, "pan", pan);
        args.insert(args.end(), frames.begin(), frames.end());
        for (const char* a : {"-dither", "FloydSteinberg", "-colors", "256", "-loop", "0"}) args.push_back(a);
        args.push_back((dir / "pan.gif").string());
        if (auto in = frames.empty() || !Run(magick, args) ? std::nullopt : Read("im/photo-pan", dir / "pan.gif", InputKind::PhotoLike))
            inputs.push_back(std::move(*in));
        else
            failed.push_back("the photo pan");

        if (!WritePpm(dir / "still.ppm", PhotoScene(1920, 1080, 23)) ||
            !Run(magick, {(dir / "still.ppm").string(), "-dither", "FloydSteinberg", "-colors", "256", (dir / "still.gif").string()}))
            failed.push_back("the still");
        else if (auto in = Read("im/still-1920x1080", dir / "still.gif", InputKind::PhotoLike))
            inputs.push_back(std::move(*in));
        else
            failed.push_back("the still");
    }
    if (!magick.empty() && gifsicle) {
        // Full screens as a recorder writes them, then gifsicle's optimiser: each frame cut to
        // what changed, unchanged pixels made transparent.
        std::vector<std::string> args{"-delay", "10"};
        const std::vector<std::string> frames = WriteFrames(dir, "screen", ScreencastFrames(800, 600, 60, 5));
        args.insert(args.end(), frames.begin(), frames.end());
        // A screen has far fewer than 256 colours, so quantising keeps every one of them; asked
        // for, it spares ImageMagick a slow path of its own (8 s against 1 s here).
        for (const char* a : {"+dither", "-colors", "256", "-loop", "0"}) args.push_back(a);
        args.push_back((dir / "screen-raw.gif").string());
        if (!frames.empty() && Run(magick, args) &&
            Run("gifsicle", {"-O3", (dir / "screen-raw.gif").string(), "-o", (dir / "screen.gif").string()})) {
            if (auto in = Read("gifsicle/screencast-O3", dir / "screen.gif", InputKind::ScreencastLike))
                inputs.push_back(std::move(*in));
            else
                failed.push_back("the optimised screencast");
        } else {
            failed.push_back("the optimised screencast");
        }
    }

    std::string text;
    if (!missing.empty()) {
        text = "not installed: ";
        for (std::size_t i = 0; i < missing.size(); ++i) text += (i ? ", " : "") + missing[i];
    }
    if (!failed.empty()) {
        text += text.empty() ? "the tools did not make " : "; the tools did not make ";
        for (std::size_t i = 0; i < failed.size(); ++i) text += (i ? ", " : "") + failed[i];
    }
    if (!text.empty()) note = "inputs made with ImageMagick and gifsicle left out (" + text + "; scripts/setup installs them)";
    return inputs;
}

}  // namespace bench
