// The display backend of the process, chosen once from the list of backends.
//
// ANIMORA_DISPLAY names the backend to use ("x11", "headless"). Without it the first backend of
// the list that is available here is taken. A name that is unknown, or whose backend cannot
// start here, falls back to that same choice with a note on stderr, so a test run never
// fails for want of a display.
#pragma once

#include "platform/display/DisplayBackend.h"
#include "platform/display/InputEvent.h"

#include <functional>
#include <memory>
#include <span>

namespace plat::display {

// What a backend needs from whoever opens the display.
struct DisplaySettings {
    COLORREF desktopColor = 0;  // shown where no window lies
    // Where the backend hands the input it receives; called from whatever thread the backend
    // reads input on, with no lock of the backend's held.
    std::function<void(const InputEvent&)> deliverInput;
};

// One entry of the list: a name for ANIMORA_DISPLAY, whether the backend can start on this
// machine now, and how to make it.
struct BackendEntry {
    const char* name;
    bool (*available)();
    std::unique_ptr<DisplayBackend> (*create)(const DisplaySettings& settings);
};

// The backends in order of preference.
std::span<const BackendEntry> Backends();

// Makes the backend that the environment and the list choose.
std::unique_ptr<DisplayBackend> ChooseBackend(std::span<const BackendEntry> backends, const DisplaySettings& settings);

// The backend of the process: the first call chooses it with `settings`, later calls return
// the same one whatever they pass. Never destroyed (detached threads may still present).
DisplayBackend& Open(const DisplaySettings& settings);

// The name of the backend that Open chose, or null while no display is open. Any thread; for
// layers that act differently on a real screen (the shell starts no browser on a headless one).
const char* OpenedBackendName();

}  // namespace plat::display
