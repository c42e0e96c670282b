/*
 * Keeps a locked map from function name to the calls still to pass and to fail, beside an atomic
 * count that lets ShouldFail skip the lock when nothing is armed.
 */
#include "platform/core/FaultInjection.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace plat {

namespace detail {
// Counts armed functions, not failures left.
std::atomic<int> armedFaults{0};
}

namespace {

struct Fault {
    int skip = 0;
    int count = 0;
};

std::mutex faultMutex;

std::unordered_map<std::string, Fault>& Faults()
{
    // Never destroyed, so checks from static destructors still find it.
    static auto* faults = new std::unordered_map<std::string, Fault>;
    return *faults;
}

}  // namespace

bool detail::ConsumeFault(std::string_view function)
{
    std::lock_guard lock(faultMutex);
    auto& faults = Faults();
    auto it = faults.find(std::string(function));
    if (it == faults.end()) return false;
    // With skip 1 and count 2, the first call passes, the next two fail, and the last of them
    // removes the entry.
    if (it->second.skip > 0) {
        --it->second.skip;
        return false;
    }
    if (--it->second.count <= 0) {
        faults.erase(it);
        armedFaults.fetch_sub(1, std::memory_order_release);
    }
    return true;
}

void ArmFault(std::string_view function, int count, int skip)
{
    if (count <= 0) return;
    std::lock_guard lock(faultMutex);
    auto [it, inserted] = Faults().try_emplace(std::string(function));
    it->second = Fault{skip, count};
    // Arming a name again replaces its numbers without counting it twice.
    if (inserted) detail::armedFaults.fetch_add(1, std::memory_order_release);
}

void ClearFaults()
{
    std::lock_guard lock(faultMutex);
    Faults().clear();
    detail::armedFaults.store(0, std::memory_order_release);
}

}  // namespace plat
