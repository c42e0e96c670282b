// The common front of the tools that take only folder names: --help (or -h) prints the
// usage on standard output, and an option the tool does not know, or a wrong count of
// names, prints what is wrong and the usage on standard error.
#pragma once

#include <optional>
#include <span>

namespace tools {

struct ToolUsage {
    const char* usage;  // the usage and a line on each name, ending in a newline
    int fewestNames;
    int mostNames;
};

// Nothing when the tool goes on with its names (argv[1] on, none of them an option);
// otherwise the exit code to end with: 0 after --help, 2 for a misuse.
std::optional<int> CheckToolArguments(std::span<char* const> arguments, const ToolUsage& usage);

}  // namespace tools
