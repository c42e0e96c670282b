#include "tools/support/RunCommand.h"

#include "tools/support/ChildProcess.h"

#include <csignal>

namespace fixture {

std::optional<int> RunCommand(const std::string& program, const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment, std::chrono::milliseconds timeout)
{
    const std::string path = ChildProcess::FindOnPath(program);
    if (path.empty()) return std::nullopt;
    ChildProcess::Options options;
    options.environment = environment;
    options.quiet = true;
    const pid_t pid = ChildProcess::Spawn(path, arguments, options);
    if (pid <= 0) return std::nullopt;
    if (auto code = ChildProcess::WaitForExit(pid, static_cast<int>(timeout.count()))) return code;
    ::kill(pid, SIGKILL);
    ChildProcess::WaitForExit(pid, 5000);
    return std::nullopt;
}

}  // namespace fixture
