// Deliberate failures of platform calls, so failure paths can be tested for real.
//
// A test arms a function by name; the function checks at its start and fails the way the
// platform's call fails (null, FALSE, an error code) when its turn has come.
#pragma once

#include <atomic>
#include <string_view>

namespace plat {

namespace detail {
extern std::atomic<int> armedFaults;
bool ConsumeFault(std::string_view function);
}  // namespace detail

// True when this call of the named function is to fail. Each check counts as one call of
// the function toward an armed fault, so a function checks once, at its start. Cheap when
// nothing is armed.
inline bool ShouldFail(std::string_view function)
{
    if (detail::armedFaults.load(std::memory_order_acquire) == 0) return false;
    return detail::ConsumeFault(function);
}

// Arms the function: after `skip` more successful calls, the next `count` calls fail.
void ArmFault(std::string_view function, int count = 1, int skip = 0);

// Disarms every function.
void ClearFaults();

}  // namespace plat
