// The description files of the corpus's pygif suite: TESTS, the list of its cases, and one
// .conf per case, INI sections of key = value ("[config]" with input, width, height and the
// frames shown; a section per frame with its pixels file and delay).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fixture::pygif {

inline constexpr std::string_view kSuite = "pygif-test-suite";

std::filesystem::path Folder();

// The cases in the suite's order; Corpus::kMissingCase alone when the suite is missing.
std::vector<std::string> CaseNames();

// The .conf of one case: its sections by name, each of its keys and values.
using Conf = std::map<std::string, std::map<std::string, std::string>>;
Conf ReadConf(const std::string& caseName);

// A comma-separated value ("frame0, frame1") as its items, blanks left out.
std::vector<std::string> SplitList(const std::string& list);

}  // namespace fixture::pygif
