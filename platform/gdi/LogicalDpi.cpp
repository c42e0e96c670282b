#include "platform/gdi/LogicalDpi.h"

#include <atomic>

namespace plat::gdi {

namespace {

std::atomic<int> dpi{kDefaultDpi};

}  // namespace

int LogicalDpi() { return dpi.load(std::memory_order_relaxed); }

void SetLogicalDpi(int value)
{
    if (value > 0) dpi.store(value, std::memory_order_relaxed);
}

}  // namespace plat::gdi
