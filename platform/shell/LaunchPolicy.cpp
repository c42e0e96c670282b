#include "platform/shell/LaunchPolicy.h"

#include "platform/display/Display.h"

#include <atomic>
#include <cstring>

namespace plat::shell {

namespace {

// -1: the display decides; 0 or 1: forced.
std::atomic<int> forced{-1};

}  // namespace

bool LaunchesDocuments()
{
    if (const int f = forced.load(std::memory_order_acquire); f >= 0) return f != 0;
    // No display open yet means no window for a link to be clicked in: nothing to show a
    // document to either.
    const char* backend = display::OpenedBackendName();
    return backend && std::strcmp(backend, "headless") != 0;
}

void ForceLaunching(std::optional<bool> launching)
{
    forced.store(launching ? (*launching ? 1 : 0) : -1, std::memory_order_release);
}

}  // namespace plat::shell
