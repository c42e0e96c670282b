#include "tests/support/XvfbServer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

namespace fixture {

namespace {

// Whether the server accepts connections on its local socket yet. (A socket rather than
// Xlib, so that what links this needs no X library.)
bool TakesConnections(int number)
{
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

bool Taken(int number)
{
    std::error_code error;
    return std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock", error) ||
           std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number), error);
}

}  // namespace

bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

std::optional<std::string> XvfbServer::Missing()
{
    if (!OnPath("Xvfb")) return "Xvfb is not installed (package xvfb, scripts/setup)";
    return std::nullopt;
}

XvfbServer::XvfbServer()
{
    // Tests of other programs start servers too, at the same moment: begin somewhere random
    // and move on when the number turns out to be taken after all.
    std::random_device seed;
    int number = 100 + static_cast<int>(seed() % 400);
    for (int attempt = 0; attempt < 8 && !ready; ++attempt, number += 1 + static_cast<int>(seed() % 7)) {
        if (Taken(number)) continue;
        name = ":" + std::to_string(number);
        auto environment = CurrentEnvironment();
        server = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", name, "-screen", "0",
                                     std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24", "-nolisten",
                                     "tcp"},
            environment);
        ready = PollUntil([&] { return !server->Running() || TakesConnections(number); }, std::chrono::seconds(5),
                          std::chrono::milliseconds(20)) &&
                server->Running();
        if (!ready) server.reset();
    }
}

XvfbServer::~XvfbServer() { Kill(); }

void XvfbServer::Kill()
{
    // Asked to end, the server takes its lock file and socket away with it.
    if (server) server->Terminate();
}

}  // namespace fixture
