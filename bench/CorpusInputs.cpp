#include "bench/BenchInput.h"
#include "bench/FrameStreams.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace bench {

std::vector<BenchInput> ReadCorpusAnimations(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<BenchInput> inputs;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return inputs;

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".gif") files.push_back(entry.path());
    // Directory order differs between file systems; the table should not.
    std::sort(files.begin(), files.end());

    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        BenchInput input;
        input.name = path.stem().string();
        input.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        Describe(input);
        if (input.frames >= 2) inputs.push_back(std::move(input));
    }
    return inputs;
}

}  // namespace bench
