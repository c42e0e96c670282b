// What the shell was asked to open. Every request that names a file is recorded here, whether
// or not a handler was started for it (the headless display has nowhere to open a document),
// for whoever wants to know: tests, the demo's tour.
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
void RecordLaunch(LaunchRequest request);

}  // namespace plat::shell
