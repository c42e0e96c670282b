// Where the third-party GIF suites are, for the tests, benchmarks and tools that read them.
//
// They are looked for in the folder $ANIMORA_CORPUS_DIR names when it is set, else in
// ../shared/corpus beside the source tree (the place the build was configured with). A clone
// on its own has no such folder: whatever needs a suite then says so in one line (Missing)
// and is left out, instead of failing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fixture {

class Corpus {
public:
    // The corpus folder, whether or not it exists.
    static std::filesystem::path Root();
    // The folder of one suite ("pygif-test-suite"); the whole corpus for "".
    static std::filesystem::path Suite(std::string_view suite = {});

    // Nothing when the suite (or, for "", the corpus) is there; otherwise one line saying what
    // is needed, where it was looked for and how to name another place.
    static std::optional<std::string> Missing(std::string_view suite = {});

    // Every regular file below the folder, in every subfolder, whose name ends in `extension`
    // (all for ""), sorted so that the order does not depend on the file system.
    static std::vector<std::filesystem::path> Files(const std::filesystem::path& folder,
                                                    std::string_view extension = {});

    // The one case a value-parameterised suite gets when the cases it reads from the corpus
    // are missing: it skips with Missing's line, so the suite shows instead of vanishing.
    static constexpr const char* kMissingCase = "CorpusMissing";
};

}  // namespace fixture
