// An X11 backend on an Xvfb of the test's own, a second connection through which the test
// looks at the server as a window manager would, and the input the backend delivers.
#pragma once

// Before Xlib, whose macros (None, Bool, ...) would rewrite gtest's own names.
#include <gtest/gtest.h>

#include "platform/display/x11/X11Display.h"
#include "tools/support/XvfbServer.h"

#include <X11/Xlib.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace displaytest {

using plat::display::InputEvent;
using plat::display::X11Display;

// Stands for a window handle of USER: the backend only keys surfaces by it.
inline HWND Handle(std::uintptr_t n) { return reinterpret_cast<HWND>(n); }

class InputLog {
public:
    void Add(const InputEvent& event);
    // Waits (10 s at most: a safety net) until `count` events have come.
    bool WaitFor(std::size_t count);
    std::vector<InputEvent> Events() const;

private:
    mutable std::mutex mutex;
    std::condition_variable arrived;
    std::vector<InputEvent> events;
};

class X11Fixture : public ::testing::Test {
protected:
    // Starts the server (skipping the test without Xvfb), the test's own connection and the
    // backend.
    void Start(std::vector<std::string> serverArguments = {}, std::vector<std::string> launcher = {});
    void TearDown() override;

    // Until the backend has carried out every call so far and answered what the server said
    // back (the exposures of a newly mapped window included).
    void Settle();
    // Creates a surface and shows it; its X window.
    ::Window Show(HWND window, RECT rect);
    // The window's pixels as 0x00RRGGBB, read back from the server.
    std::vector<std::uint32_t> ReadPixels(::Window window, RECT area);
    // The property's 32-bit items, or none. (Xlib hands them over in longs, sign-extended.)
    std::vector<std::uint32_t> Property32(::Window window, const char* name);
    std::string PropertyText(::Window window, const char* name);
    Atom AtomOf(const char* name) { return XInternAtom(x, name, False); }

    std::unique_ptr<fixture::XvfbServer> server;
    ::Display* x = nullptr;
    std::shared_ptr<InputLog> input = std::make_shared<InputLog>();
    std::unique_ptr<X11Display> backend;
};

}  // namespace displaytest
