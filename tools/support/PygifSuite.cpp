#include "tools/support/PygifSuite.h"

#include "tools/support/Corpus.h"
#include "tools/support/FileBytes.h"

#include <sstream>

namespace fixture::pygif {

namespace {

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    const auto last = s.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

}  // namespace

std::filesystem::path Folder() { return Corpus::Suite(kSuite); }

std::vector<std::string> CaseNames()
{
    if (Corpus::Missing(kSuite)) return {Corpus::kMissingCase};
    std::vector<std::string> names;
    std::istringstream in(ReadFileText(Folder() / "TESTS"));
    for (std::string name; in >> name;) names.push_back(name);
    return names;
}

Conf ReadConf(const std::string& caseName)
{
    Conf conf;
    std::istringstream in(ReadFileText(Folder() / (caseName + ".conf")));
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

}  // namespace fixture::pygif
