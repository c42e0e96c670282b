// The list of display backends, in order of preference. A backend is a folder of its own
// under platform/display/ and one line here.
#include "platform/display/Display.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/display/x11/X11Display.h"

namespace plat::display {

namespace {

constexpr BackendEntry kBackends[] = {
    {"x11", X11Display::Available, X11Display::Create},
    // Tests and tools ask for it; a person who has no display is told so instead.
    {"headless", HeadlessDisplay::Available, HeadlessDisplay::Create, true},
};

}  // namespace

std::span<const BackendEntry> Backends() { return kBackends; }

}  // namespace plat::display
