// The list of display backends, in order of preference. A backend is a folder of its own
// under platform/display/ and one line here.
#include "platform/display/Display.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/display/x11/X11Display.h"

namespace plat::display {

namespace {

constexpr BackendEntry kBackends[] = {
    {"x11", X11Display::Available, X11Display::Create},
    {"headless", HeadlessDisplay::Available, HeadlessDisplay::Create},
};

}  // namespace

std::span<const BackendEntry> Backends() { return kBackends; }

}  // namespace plat::display
