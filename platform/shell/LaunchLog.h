// What the shell was asked to open. The headless display has nowhere to open a document,
// so ShellExecuteA records each request here for whoever wants to know (tests, the demo's
// tour) and reports success.
#pragma once

#include "platform/win32/WinTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace plat::shell {

struct LaunchRequest {
    HWND owner = nullptr;
    std::optional<std::string> verb;  // empty for a null pointer
    std::string file;
    std::optional<std::string> parameters;
    std::optional<std::string> directory;
    int showCommand = 0;
};

// Every request so far, oldest first. Any thread.
std::vector<LaunchRequest> RecordedLaunches();
void ClearRecordedLaunches();

}  // namespace plat::shell
