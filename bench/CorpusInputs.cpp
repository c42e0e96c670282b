#include "bench/BenchInput.h"
#include "bench/FrameStreams.h"
#include "tools/support/Corpus.h"
#include "tools/support/FileBytes.h"

namespace bench {

std::vector<BenchInput> ReadCorpusAnimations(const std::filesystem::path& folder)
{
    std::vector<BenchInput> inputs;
    for (const std::filesystem::path& path : fixture::Corpus::Files(folder, ".gif")) {
        BenchInput input;
        input.name = path.stem().string();
        input.bytes = fixture::ReadFileBytes(path);
        Describe(input);
        if (input.frames >= 2) inputs.push_back(std::move(input));
    }
    return inputs;
}

}  // namespace bench
