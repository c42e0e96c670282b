#include "platform/display/Display.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace plat::display {

std::unique_ptr<DisplayBackend> ChooseBackend(std::span<const BackendEntry> backends, const DisplaySettings& settings,
                                              std::string& why)
{
    why.clear();
    const char* wanted = std::getenv("ANIMORA_DISPLAY");
    if (wanted && *wanted) {
        for (const BackendEntry& entry : backends) {
            if (std::strcmp(entry.name, wanted) != 0) continue;
            if (!entry.available(why)) return nullptr;
            if (auto backend = entry.create(settings)) return backend;
            why = std::string("the ") + entry.name + " display did not start";
            return nullptr;
        }
        why = std::string("ANIMORA_DISPLAY=") + wanted + " names no display; there are";
        for (const BackendEntry& entry : backends) why += std::string(" ") + entry.name;
        return nullptr;
    }
    // The first reason is the one to give: that of the display a person would have had.
    for (const BackendEntry& entry : backends) {
        if (entry.onlyWhenNamed) continue;
        std::string reason;
        std::unique_ptr<DisplayBackend> backend;
        if (entry.available(reason)) {
            backend = entry.create(settings);
            if (!backend) reason = std::string("the ") + entry.name + " display did not start";
        }
        if (backend) {
            why.clear();
            return backend;
        }
        if (why.empty()) why = reason;
    }
    for (const BackendEntry& entry : backends)
        if (entry.onlyWhenNamed) why += std::string("; ANIMORA_DISPLAY=") + entry.name + " runs it on the " + entry.name + " display";
    return nullptr;
}

int DpiSetting(int otherwise)
{
    const char* text = std::getenv("ANIMORA_DPI");
    if (!text || !*text) return otherwise;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 48 && value <= 960 ? static_cast<int>(value) : otherwise;
}

namespace {

std::atomic<const char*> openedName{nullptr};

}  // namespace

DisplayBackend& Open(const DisplaySettings& settings)
{
    static DisplayBackend* backend = [&] {
        std::string why;
        DisplayBackend* chosen = ChooseBackend(Backends(), settings, why).release();
        if (!chosen) {
            std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
            std::fflush(stderr);
            // The first window is being made, USER's lock held: nothing may run that waits for it.
            _exit(1);
        }
        openedName.store(chosen->Name(), std::memory_order_release);
        return chosen;
    }();
    return *backend;
}

const char* OpenedBackendName() { return openedName.load(std::memory_order_acquire); }

}  // namespace plat::display
