#include "tools/support/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fixture {

namespace {

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

void ReadAvailable(int fd, std::string& into)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return;
        into.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

std::string ChildProcess::FindOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

pid_t ChildProcess::Spawn(const std::string& path, const std::vector<std::string>& arguments, const Options& options,
                          int* outFd, int* errFd)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& given : options.environment) replaced = replaced || NameOf(given) == NameOf(entry);
        if (!replaced) environment.push_back(entry);
    }
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    if (options.quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    } else if (options.capture) {
        if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return -1;
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    }
    if (options.inheritFd >= 0) fcntl(options.inheritFd, F_SETFD, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (options.capture) {
        close(outPipe[1]);
        close(errPipe[1]);
        if (failed) {
            close(outPipe[0]);
            close(errPipe[0]);
        } else {
            if (outFd) *outFd = outPipe[0];
            if (errFd) *errFd = errPipe[0];
        }
    }
    return failed ? -1 : pid;
}

std::optional<int> ChildProcess::WaitForExit(pid_t pid, int millis)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0) return -1;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                           std::vector<std::string> environment)
{
    Options options;
    options.environment = std::move(environment);
    options.capture = true;
    pid = Spawn(path, arguments, options, &out, &err);
    if (out >= 0) fcntl(out, F_SETFL, O_NONBLOCK);
    if (err >= 0) fcntl(err, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess()
{
    if (pid > 0 && !exited) {
        kill(pid, SIGKILL);
        WaitForExit(pid, 5000);
    }
    if (out >= 0) close(out);
    if (err >= 0) close(err);
}

bool ChildProcess::WaitForLine(const std::string& line, int millis)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
    for (;;) {
        std::size_t start = 0;
        for (std::size_t end; (end = outText.find('\n', start)) != std::string::npos; start = end + 1)
            if (outText.compare(start, end - start, line) == 0) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || out < 0) return false;
        pollfd fd{out, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
        const std::size_t before = outText.size();
        ReadAvailable(out, outText);
        if (outText.size() == before) return false;  // its end
    }
}

std::optional<int> ChildProcess::Wait(int millis)
{
    if (pid <= 0) return std::nullopt;
    auto code = WaitForExit(pid, millis);
    if (code) exited = true;
    return code;
}

std::string ChildProcess::Errors()
{
    if (err >= 0) ReadAvailable(err, errText);
    return errText;
}

std::string ChildProcess::Output()
{
    if (out >= 0) ReadAvailable(out, outText);
    return outText;
}

}  // namespace fixture
