/*
 * Measures one decode in a child process: the input goes out through an inherited memory file, and
 * the figures come back as text on the child's standard output, collected through a pipe. The text
 * is parsed only after the child has been reaped and its exit status found to be 0. Each failure
 * becomes a result with ok false and a reason.
 */
#include "bench/MemoryProbe.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

extern char** environ;

namespace bench {
namespace {

// A probe of the largest input takes a second or two; one that hangs is killed after this.
constexpr auto kProbeTimeout = std::chrono::seconds(120);

std::string ProbePath()
{
    char path[4096];
    // readlink writes no terminator, so one byte is held back for the zero set below.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = 0;
    return (std::filesystem::path(path).parent_path() / kProbeProgram).string();
}

MemoryFigures Failed(const std::string& why)
{
    MemoryFigures f;
    f.error = why;
    return f;
}

}  // namespace

MemoryFigures ProbeMemory(const BenchInput& input, const std::string& decoder)
{
    const std::string exe = ProbePath();
    if (exe.empty() || access(exe.c_str(), X_OK) != 0) return Failed(std::string(kProbeProgram) + " is not built beside this program");
    // Flags 0 leave close-on-exec off: the descriptor survives the spawn under the same number,
    // which is why the number can be passed as an argument.
    int fd = memfd_create("bench-input", 0);
    if (fd < 0) return Failed("memfd_create failed");
    std::size_t written = 0;
    while (written < input.bytes.size()) {
        // A write may take only part of the data, so the loop goes on from where the last one
        // stopped.
        ssize_t n = write(fd, input.bytes.data() + written, input.bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    int out[2];
    if (written != input.bytes.size() || pipe(out) != 0) {
        close(fd);
        return Failed("cannot hand the input over");
    }

    const std::string fdText = std::to_string(fd), framesText = std::to_string(input.frames);
    std::vector<char*> args{const_cast<char*>(exe.c_str()), const_cast<char*>(decoder.c_str()),
                            const_cast<char*>(fdText.c_str()), const_cast<char*>(framesText.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the order added: the pipe must become standard output before its original
    // descriptor is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t child = 0;
    int spawned = posix_spawn(&child, exe.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or read would never report end of file after
    // the child exits.
    close(out[1]);
    close(fd);
    if (spawned != 0) {
        close(out[0]);
        return Failed("cannot start the probe process");
    }

    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + kProbeTimeout;
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check instead of ending the
        // read.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[512];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    // Killed before the wait, which would otherwise last as long as the hung child.
    if (timedOut) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (timedOut) return Failed("the probe process did not end in time");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Failed("the probe process died");
    return ParseFigures(text);
}

}  // namespace bench
