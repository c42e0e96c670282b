#include "tools/ToolUsage.h"

#include <cstdio>
#include <cstring>

namespace tools {

std::optional<int> CheckToolArguments(std::span<char* const> arguments, const ToolUsage& usage)
{
    const char* tool = arguments.empty() ? "tool" : arguments[0];
    int names = 0;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const char* argument = arguments[i];
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            std::fputs(usage.usage, stdout);
            return 0;
        }
        // A folder that starts with a dash is still reachable as ./-name.
        if (argument[0] == '-') {
            std::fprintf(stderr, "%s: unknown option %s\n%s", tool, argument, usage.usage);
            return 2;
        }
        ++names;
    }
    if (names < usage.fewestNames || names > usage.mostNames) {
        std::fprintf(stderr, "%s: %s\n%s", tool, names < usage.fewestNames ? "too few arguments" : "too many arguments",
                     usage.usage);
        return 2;
    }
    return std::nullopt;
}

}  // namespace tools
