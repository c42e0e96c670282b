// The demo program run as a person runs it: WinMain on a thread of its own, which becomes
// the program's user interface thread, while the test gives it input through the headless
// display and looks at what it shows.
#pragma once

#include "platform/win32/win32.h"

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>

namespace fixture {

class RunningProgram {
public:
    RunningProgram();
    // A program still running is asked to quit, as a session's end would ask it.
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    DWORD UiThread() const { return uiThread; }

    // Blocks until the program has taken in all its input and painted; false when the safety
    // timeout ran out (it measures nothing).
    bool Settle() const;

    // The visible top-level window with this caption, or null.
    HWND Window(const std::string& caption) const;

    // The program's exit code once WinMain has returned; nothing while it still runs after
    // the safety timeout.
    std::optional<int> WaitForExit(std::chrono::milliseconds safety = std::chrono::seconds(10));

private:
    DWORD uiThread = 0;
    std::future<int> exitCode;
    std::thread thread;
    bool joined = false;
};

// The middle of a window's rectangle, on the screen.
POINT CentreOf(HWND window);

}  // namespace fixture
