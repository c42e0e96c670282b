// A program a test runs beside itself (an X server, or the test program again in another
// role), with every wait on it bounded.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace fixture {

class ChildProcess {
public:
    struct Options {
        std::vector<std::string> environment;  // "NAME=value", over the test's own
        int inheritFd = -1;                    // a descriptor the child keeps
        bool quiet = false;                    // output to /dev/null
        bool capture = false;                  // output to pipes the test reads
    };

    // The program's path on $PATH, or "" when it is not there.
    static std::string FindOnPath(const std::string& program);
    // Starts the program; the pid, or -1.
    static pid_t Spawn(const std::string& path, const std::vector<std::string>& arguments, const Options& options,
                       int* outFd = nullptr, int* errFd = nullptr);
    // The exit code (128 + the signal for a killed child), or nothing when it still runs
    // after `millis`.
    static std::optional<int> WaitForExit(pid_t pid, int millis);

    // Starts it with its output captured.
    ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                 std::vector<std::string> environment = {});
    // Kills a child that still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid > 0; }
    // Reads its standard output until a line equal to `line`; false at its end or after
    // `millis`.
    bool WaitForLine(const std::string& line, int millis);
    std::optional<int> Wait(int millis);
    // What it wrote on standard error so far.
    std::string Errors();
    // What it wrote on standard output so far.
    std::string Output();

private:
    pid_t pid = -1;
    int out = -1;
    int err = -1;
    bool exited = false;
    std::string outText;
    std::string errText;
};

}  // namespace fixture
