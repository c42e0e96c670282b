// The display backend of the process, chosen once from the list of backends.
//
// ANIMORA_DISPLAY names the backend to use ("x11", "headless"). Without it (or empty) the first
// backend of the list that starts here is taken, leaving out those that run only when named:
// the headless display is for tests and tools, which ask for it, never a person's fallback
// (a program shown nowhere would run unseen for ever). When no backend can be had, the
// process ends as X programs do: one line on stderr naming the display and the reason, and
// status 1.
#pragma once

#include "platform/display/DisplayBackend.h"
#include "platform/display/InputEvent.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace plat::display {

// What a backend needs from whoever opens the display.
struct DisplaySettings {
    COLORREF desktopColor = 0;  // shown where no window lies
    // Where the backend hands the input it receives; called from whatever thread the backend
    // reads input on, with no lock of the backend's held.
    std::function<void(const InputEvent&)> deliverInput;
};

// One entry of the list: a name for ANIMORA_DISPLAY, whether the backend can start on this
// machine now (when not, `why` says so in words for the user: which display, and what is
// wrong with it), how to make it, and whether it runs only when named.
struct BackendEntry {
    const char* name;
    bool (*available)(std::string& why);
    std::unique_ptr<DisplayBackend> (*create)(const DisplaySettings& settings);
    bool onlyWhenNamed = false;
};

// The backends in order of preference.
std::span<const BackendEntry> Backends();

// Makes the backend that the environment and the list choose; null, with `why` the line to
// show, when there is none.
std::unique_ptr<DisplayBackend> ChooseBackend(std::span<const BackendEntry> backends, const DisplaySettings& settings,
                                              std::string& why);

// The backend of the process: the first call chooses it with `settings`, later calls return
// the same one whatever they pass. Never destroyed (detached threads may still present).
// Without one the process ends there, with the line ChooseBackend gave and status 1.
DisplayBackend& Open(const DisplaySettings& settings);

// The name of the backend that Open chose, or null while no display is open. Any thread; for
// layers that act differently on a real screen (the shell starts no browser on a headless one).
const char* OpenedBackendName();

}  // namespace plat::display
