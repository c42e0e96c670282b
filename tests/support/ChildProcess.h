// A child process that a test starts and is sure to end: the destructor kills it (SIGKILL)
// and reaps it if it still runs, so a hung program never outlives its test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fixture {

// The environment of this process as a map, to be changed and handed to a child.
std::map<std::string, std::string> CurrentEnvironment();

class ChildProcess {
public:
    // Starts argv[0], looked up on this process's PATH, with this environment; its standard
    // output and error go to `outputFile` when one is named, else to /dev/null. Running()
    // tells whether it started.
    ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
                 const std::string& outputFile = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid; }
    bool Running();
    // The exit status (the code, or 128 + the signal that ended it) once it has ended;
    // nothing while it still runs when the time-out is over.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    // SIGKILL and reap.
    void Kill();
    // SIGTERM, a moment to end on its own, then Kill.
    void Terminate(std::chrono::milliseconds grace = std::chrono::seconds(2));

private:
    void Reap(int status);

    pid_t pid = -1;
    std::optional<int> exitStatus;
};

// Runs a short command to its end; its exit status, or nothing when it did not start or did
// not end within the time-out (it is killed then).
std::optional<int> RunCommand(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
                              std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Polls `done` every few milliseconds until it is true; false when the time-out ran out.
template <typename Done>
bool PollUntil(Done done, std::chrono::milliseconds timeout, std::chrono::milliseconds every = std::chrono::milliseconds(10));

}  // namespace fixture

#include <thread>

template <typename Done>
bool fixture::PollUntil(Done done, std::chrono::milliseconds timeout, std::chrono::milliseconds every)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(every);
    }
    return true;
}
