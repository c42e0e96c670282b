#include "platform/shell/LaunchLog.h"

#include <mutex>

namespace plat::shell {

namespace {

// Never destroyed: a detached thread may still click a link while the process exits.
std::mutex& LogMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::vector<LaunchRequest>& LogLocked()
{
    static auto* log = new std::vector<LaunchRequest>;
    return *log;
}

}  // namespace

std::vector<LaunchRequest> RecordedLaunches()
{
    std::lock_guard lock(LogMutex());
    return LogLocked();
}

void ClearRecordedLaunches()
{
    std::lock_guard lock(LogMutex());
    LogLocked().clear();
}

void RecordLaunch(LaunchRequest request)
{
    std::lock_guard lock(LogMutex());
    LogLocked().push_back(std::move(request));
}

}  // namespace plat::shell
