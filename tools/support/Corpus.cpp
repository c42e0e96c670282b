#include "tools/support/Corpus.h"

#include <algorithm>
#include <cstdlib>

namespace fixture {

namespace fs = std::filesystem;

namespace {

constexpr const char* kVariable = "ANIMORA_CORPUS_DIR";

}  // namespace

fs::path Corpus::Root()
{
    // Read on every call: each test runs in a process of its own, and a tool may be started
    // with the variable set or not.
    const char* named = std::getenv(kVariable);
    return named && *named ? fs::path(named) : fs::path(ANIMORA_DEFAULT_CORPUS_DIR);
}

fs::path Corpus::Suite(std::string_view suite) { return suite.empty() ? Root() : Root() / suite; }

std::optional<std::string> Corpus::Missing(std::string_view suite)
{
    const fs::path folder = Suite(suite);
    std::error_code error;
    if (fs::is_directory(folder, error)) return std::nullopt;
    const char* named = std::getenv(kVariable);
    const std::string what = suite.empty() ? "the third-party GIF corpus" : std::string(suite) + " of the GIF corpus";
    const std::string how = named && *named ? std::string("the folder ") + kVariable + " names"
                                            : std::string("the default; ") + kVariable + " names another place";
    return "needs " + what + ", looked for at " + folder.string() + " (" + how + ")";
}

std::vector<fs::path> Corpus::Files(const fs::path& folder, std::string_view extension)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace fixture
