// Runs a short command from $PATH (xdotool, say) to its end, its output thrown away, with a
// time-out after which it is killed: a command that hangs fails its caller instead.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace fixture {

// Its exit code; nothing when it is not on $PATH, did not start, or had not ended within the
// time-out. `environment` holds "NAME=value" entries over this process's own.
std::optional<int> RunCommand(const std::string& program, const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment = {},
                              std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace fixture
