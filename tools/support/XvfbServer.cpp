#include "tools/support/XvfbServer.h"

#include "tools/support/ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace fixture {

namespace {

constexpr int kStartMillis = 10000;

}  // namespace

bool XvfbServer::Installed() { return !ChildProcess::FindOnPath("Xvfb").empty(); }

XvfbServer::XvfbServer(std::vector<std::string> extraArguments, std::vector<std::string> launcher)
{
    const std::string server = ChildProcess::FindOnPath("Xvfb");
    if (server.empty()) {
        why = "Xvfb is not installed";
        return;
    }
    std::string program = server;
    if (!launcher.empty()) {
        program = ChildProcess::FindOnPath(launcher.front());
        if (program.empty()) {
            why = launcher.front() + " is not installed";
            return;
        }
    }
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        why = "no pipe for the display number";
        return;
    }
    // The server writes its display number and a newline here once it listens.
    std::vector<std::string> arguments = {"-displayfd", std::to_string(ready[1]), "-screen", "0", "1280x1024x24",
                                          "-nolisten", "tcp"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    if (!launcher.empty()) {
        // The launcher's own arguments, then the server, which it becomes (same process).
        arguments.insert(arguments.begin(), server);
        arguments.insert(arguments.begin(), launcher.begin() + 1, launcher.end());
    }
    ChildProcess::Options options;
    options.inheritFd = ready[1];
    options.quiet = true;
    pid = ChildProcess::Spawn(program, arguments, options);
    close(ready[1]);
    if (pid <= 0) {
        close(ready[0]);
        why = "Xvfb did not start";
        pid = -1;
        return;
    }
    std::string number;
    bool complete = false;
    while (!complete) {
        pollfd fd{ready[0], POLLIN, 0};
        if (poll(&fd, 1, kStartMillis) <= 0) break;
        char c = 0;
        if (read(ready[0], &c, 1) != 1) break;
        if (c == '\n') {
            complete = !number.empty();
            break;
        }
        number += c;
    }
    close(ready[0]);
    if (!complete) {
        why = "Xvfb gave no display number within 10 s";
        Stop(SIGKILL);
        return;
    }
    name = ":" + number;
}

XvfbServer::~XvfbServer() { Stop(SIGTERM); }

void XvfbServer::Kill() { Stop(SIGKILL); }

void XvfbServer::Stop(int signal)
{
    if (pid <= 0) return;
    kill(pid, signal);
    if (!ChildProcess::WaitForExit(pid, 5000)) {
        kill(pid, SIGKILL);
        ChildProcess::WaitForExit(pid, 5000);
    }
    pid = -1;
}

}  // namespace fixture
