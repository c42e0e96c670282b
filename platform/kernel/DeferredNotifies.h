// Notifies held back until the lock they are made under has been let go.
//
// A thread woken by a notify wants the lock at once; made while the notifier still holds it
// (and is still inside the wake-up's system call), the woken thread finds it taken, sleeps
// again and must be woken once more. An animation thread invalidating its window did that
// to the window's thread on many frames. Declared before the lock in a scope, one of these
// takes the notifies made meanwhile on its thread and makes them as the scope ends, after the
// lock's release. Each waiter re-checks under the lock, so a notify made a little later is
// never missed.
#pragma once

#include "platform/kernel/FutexCondition.h"

#include <memory>
#include <vector>

namespace plat::kernel {

class DeferredNotifies {
public:
    DeferredNotifies();
    ~DeferredNotifies();
    DeferredNotifies(const DeferredNotifies&) = delete;
    DeferredNotifies& operator=(const DeferredNotifies&) = delete;

    // The innermost one of the calling thread, or null.
    static DeferredNotifies* Current();

    // notify_all on `condition` when this one ends; `condition` shares its owner's life.
    void NotifyAllLater(std::shared_ptr<FutexCondition> condition);

private:
    DeferredNotifies* outer;
    std::vector<std::shared_ptr<FutexCondition>> owed;
};

// notify_all now, or when the calling thread's DeferredNotifies ends.
void NotifyAllOnceUnlocked(std::shared_ptr<FutexCondition> condition);

}  // namespace plat::kernel
