// Makes ShellExecuteA start the desktop's opener for as long as it lives, with no screen to
// show anything on, so a test can watch what the opener is given (a stand-in xdg-open first
// on PATH). The destructor gives the choice back to the display.
//
//     plat::testing::ShellLaunching launching;
//     ShellExecuteA(nullptr, "open", address, "", nullptr, SW_HIDE);   // runs xdg-open
#pragma once

namespace plat::testing {

class ShellLaunching {
public:
    ShellLaunching();
    ~ShellLaunching();
    ShellLaunching(const ShellLaunching&) = delete;
    ShellLaunching& operator=(const ShellLaunching&) = delete;
};

}  // namespace plat::testing
