#include "tests/hostile/HostileFiles.h"

#include "tools/support/FileBytes.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace hostile {

namespace fs = std::filesystem;

std::vector<std::string> SweepFixtures()
{
    const fs::path root = ANIMORA_SOURCE_DIR;
    std::vector<std::string> files;
    // The error code makes a folder that cannot be opened add nothing instead of throwing.
    const auto add = [&](const fs::path& folder, bool anyName) {
        std::error_code error;
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(root / folder, error)) {
            if (!entry.is_regular_file()) continue;
            if (anyName || entry.path().extension() == ".gif")
                found.push_back(fs::relative(entry.path(), root).generic_string());
        }
        // Directory iteration has no fixed order; sorting keeps the list, and which duplicate
        // survives, the same between runs.
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    };
    add("res", false);
    add("tests/platform/kernel/data", false);
    add("fuzz/corpus/scanner", false);
    add("fuzz/corpus/picture", false);
    // The whole-load seeds, and every crash the fuzzer found there, whatever its name.
    add("fuzz/corpus/load", true);
    // The fuzz seeds repeat fixtures kept elsewhere; each content is swept once.
    std::set<std::vector<std::uint8_t>> seen;
    // The first path with given bytes stays, so the order of the folders above decides which name
    // is kept.
    std::vector<std::string> distinct;
    for (const std::string& file : files)
        if (seen.insert(ReadFixture(file)).second) distinct.push_back(file);
    return distinct;
}

std::vector<std::uint8_t> ReadFixture(const std::string& relativePath)
{
    return fixture::ReadFileBytes(fs::path(ANIMORA_SOURCE_DIR) / relativePath);
}

std::string TestName(const std::string& relativePath)
{
    std::string name;
    // Turns "res/a-b.gif" into "res_a_b_gif". The cast matters because isalnum is undefined for
    // negative char values.
    for (char c : relativePath) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

}  // namespace hostile
