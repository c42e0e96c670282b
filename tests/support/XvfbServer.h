// An Xvfb of the test's own on a display number nobody uses, 1280 x 1024 at depth 24, with
// no TCP listener; killed by the destructor.
#pragma once

#include "tests/support/ChildProcess.h"

#include <memory>
#include <optional>
#include <string>

namespace fixture {

class XvfbServer {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 1024;

    // Why no server can be started here ("Xvfb is not installed"), or nothing.
    static std::optional<std::string> Missing();

    // Starts one and waits (a few seconds at most) until it takes connections; Ready() tells.
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool Ready() const { return ready; }
    // ":N", for DISPLAY.
    const std::string& Name() const { return name; }
    // Ends the server now, as a crash or a lost network would.
    void Kill();

private:
    std::unique_ptr<ChildProcess> server;
    std::string name;
    bool ready = false;
};

// True when a program of that name is on PATH.
bool OnPath(const std::string& program);

}  // namespace fixture
