#include "platform/kernel/DeferredNotifies.h"

#include <algorithm>

namespace plat::kernel {

namespace {

thread_local DeferredNotifies* current = nullptr;

}  // namespace

DeferredNotifies::DeferredNotifies() : outer(current) { current = this; }

DeferredNotifies::~DeferredNotifies()
{
    current = outer;
    for (const auto& condition : owed) condition->notify_all();
}

DeferredNotifies* DeferredNotifies::Current() { return current; }

void DeferredNotifies::NotifyAllLater(std::shared_ptr<FutexCondition> condition)
{
    if (std::find(owed.begin(), owed.end(), condition) != owed.end()) return;
    try {
        owed.push_back(std::move(condition));
    } catch (...) {
        // No room to hold it back: made now, early rather than never.
        condition->notify_all();
    }
}

void NotifyAllOnceUnlocked(std::shared_ptr<FutexCondition> condition)
{
    if (auto* deferred = DeferredNotifies::Current()) {
        deferred->NotifyAllLater(std::move(condition));
        return;
    }
    condition->notify_all();
}

}  // namespace plat::kernel
