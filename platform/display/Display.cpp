/*
 * Picks the display backend and holds it for the process. Open runs ChooseBackend inside the
 * initialiser of a static local, then publishes the chosen backend's name through an atomic, which
 * OpenedBackendName reads without opening anything. ChooseBackend goes over the list twice: for
 * the backend named in the environment, then for the others in order.
 */
#include "platform/display/Display.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat::display {

std::unique_ptr<DisplayBackend> ChooseBackend(std::span<const BackendEntry> backends, const DisplaySettings& settings)
{
    const char* wanted = std::getenv("ANIMORA_DISPLAY");
    const bool named = wanted && *wanted;
    const auto isWanted = [&](const BackendEntry& entry) { return named && std::strcmp(entry.name, wanted) == 0; };
    for (const BackendEntry& entry : backends) {
        if (!isWanted(entry)) continue;
        if (entry.available())
            if (auto backend = entry.create(settings)) return backend;
        break;
    }
    // A backend that says it is available may still fail to start (the server went away in
    // between, say): the next one serves.
    for (const BackendEntry& entry : backends) {
        // The named backend had its turn above, so it is passed over here rather than started
        // twice.
        if (isWanted(entry) || !entry.available()) continue;
        auto backend = entry.create(settings);
        if (!backend) {
            std::fprintf(stderr, "the %s display did not start; trying the next\n", entry.name);
            continue;
        }
        if (named) std::fprintf(stderr, "ANIMORA_DISPLAY=%s is not available here; using %s\n", wanted, entry.name);
        return backend;
    }
    return nullptr;
}

namespace {

std::atomic<const char*> openedName{nullptr};

}  // namespace

DisplayBackend& Open(const DisplaySettings& settings)
{
    // Threads that call at once wait for one initialisation; only the call that runs it has its
    // settings read.
    static DisplayBackend* backend = [&] {
        DisplayBackend* chosen = ChooseBackend(Backends(), settings).release();
        if (chosen) openedName.store(chosen->Name(), std::memory_order_release);
        return chosen;
    }();
    return *backend;
}

const char* OpenedBackendName() { return openedName.load(std::memory_order_acquire); }

}  // namespace plat::display
