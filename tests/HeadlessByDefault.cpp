// Every test program asks for the headless display unless its environment names another, as
// CTest's does: run by hand, without a DISPLAY, a suite then runs as it runs under CTest
// instead of ending with the program's "no display" line. Tests that want an X server start
// one of their own and ask for it by name.
#include <cstdlib>

namespace {

const bool asked = [] { return ::setenv("ANIMORA_DISPLAY", "headless", 0) == 0; }();

}  // namespace
