// An X server of the test's own: Xvfb with a 1280x1024 screen of depth 24, on a display
// number the server picks itself (-displayfd), so tests running side by side never share one
// and none uses the caller's $DISPLAY.
//
//     SKIP_WITHOUT_XVFB();                       // tests/support/XvfbSkip.h
//     fixture::XvfbServer server;
//     ASSERT_TRUE(server.Running()) << server.Why();
//     ::Display* x = XOpenDisplay(server.Name().c_str());
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace fixture {

class XvfbServer {
public:
    // Xvfb is on the PATH.
    static bool Installed();

    // Starts the server, `extraArguments` after the usual ones ({"-extension", "MIT-SHM"}
    // takes shared memory away), and waits up to 10 s for it to accept connections. A
    // `launcher` runs the server in its place ({"unshare", "--ipc"}: a server that offers
    // shared memory but cannot reach the client's segments, as one on another machine).
    explicit XvfbServer(std::vector<std::string> extraArguments = {}, std::vector<std::string> launcher = {});
    // Ends the server if it still runs.
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool Running() const { return pid > 0; }
    // ":N".
    const std::string& Name() const { return name; }
    // Why the server is not running.
    const std::string& Why() const { return why; }

    // Ends the server at once, as a crash would, and waits (with a time-out) until it has.
    void Kill();

private:
    void Stop(int signal);

    pid_t pid = -1;
    std::string name;
    std::string why;
};

}  // namespace fixture
