#include "platform/display/Display.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat::display {

std::unique_ptr<DisplayBackend> ChooseBackend(std::span<const BackendEntry> backends, const DisplaySettings& settings)
{
    const char* wanted = std::getenv("ANIMORA_DISPLAY");
    if (wanted && *wanted) {
        for (const BackendEntry& entry : backends) {
            if (std::strcmp(entry.name, wanted) != 0) continue;
            if (entry.available()) return entry.create(settings);
            break;
        }
    }
    for (const BackendEntry& entry : backends) {
        if (!entry.available()) continue;
        if (wanted && *wanted && std::strcmp(entry.name, wanted) != 0)
            std::fprintf(stderr, "ANIMORA_DISPLAY=%s is not available here; using %s\n", wanted, entry.name);
        return entry.create(settings);
    }
    return nullptr;
}

namespace {

std::atomic<const char*> openedName{nullptr};

}  // namespace

DisplayBackend& Open(const DisplaySettings& settings)
{
    static DisplayBackend* backend = [&] {
        DisplayBackend* chosen = ChooseBackend(Backends(), settings).release();
        if (chosen) openedName.store(chosen->Name(), std::memory_order_release);
        return chosen;
    }();
    return *backend;
}

const char* OpenedBackendName() { return openedName.load(std::memory_order_acquire); }

}  // namespace plat::display
