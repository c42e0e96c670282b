// The list of display backends, in order of preference. A backend is a folder of its own
// under platform/display/ and one line here.
#include "platform/display/Display.h"
#include "platform/display/headless/HeadlessDisplay.h"

namespace plat::display {

namespace {

constexpr BackendEntry kBackends[] = {
    {"headless", HeadlessDisplay::Available, HeadlessDisplay::Create},
};

}  // namespace

std::span<const BackendEntry> Backends() { return kBackends; }

}  // namespace plat::display
