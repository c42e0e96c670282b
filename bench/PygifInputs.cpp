#include "bench/BenchInput.h"

#include "bench/FrameStreams.h"
#include "bench/Peer.h"
#include "bench/PictureWindow.h"

#include "tools/support/Corpus.h"
#include "tools/support/FileBytes.h"
#include "tools/support/PygifSuite.h"

#include <system_error>

namespace bench {

std::vector<BenchInput> ReadPygifCases(std::string& note)
{
    std::vector<BenchInput> inputs;
    if (const auto missing = fixture::Corpus::Missing(fixture::pygif::kSuite)) {
        note = "the tiny files are left out: " + *missing;
        return inputs;
    }
    // A case counts when both sides load it whole: the suite's damaged files test what a
    // decoder makes of damage, which is no speed to compare.
    PictureWindow window;
    int left = 0;
    for (const std::string& name : fixture::pygif::CaseNames()) {
        const auto conf = fixture::pygif::ReadConf(name);
        const auto config = conf.find("config");
        const auto file = config == conf.end() ? std::string() : config->second.count("input") ? config->second.at("input") : "";
        std::error_code error;
        const auto path = fixture::pygif::Folder() / file;
        if (file.empty() || !std::filesystem::is_regular_file(path, error)) {
            ++left;
            continue;
        }
        BenchInput input;
        input.name = "pygif/" + name;
        input.kind = InputKind::Tiny;
        input.corpus = true;
        input.bytes = fixture::ReadFileBytes(path);
        Describe(input);
        const bool ours = input.frames >= 1 && window.Ready() && window.Load(input.bytes) && window.Holds(input.frames);
        window.Window().ReleaseImage();
        if (!ours || !DecodeWithGiflib(input.bytes, input.frames).ok) {
            ++left;
            continue;
        }
        inputs.push_back(std::move(input));
    }
    if (left) note = std::to_string(left) + " of the pygif cases left out: damaged files that the window or giflib does not load whole";
    return inputs;
}

}  // namespace bench
