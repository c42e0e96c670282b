// The one lock over USER's state.
//
// USER is serialised as on the platform: every window, class and queue lives behind this
// lock. It is never held while a window procedure runs, since procedures re-enter USER;
// functions named ...Locked expect it held and never release it, unless they take the
// UserLock itself as an argument.
//
// Nearly every USER call takes it once or twice and holds it for a few lookups, so it is the
// cheap futex lock of the handle table, not a pthread mutex; whoever waits under it uses a
// condition variable that waits on any lock (the queues' is kernel::FutexCondition).
#pragma once

#include "platform/core/ShortLock.h"

#include <mutex>
#include <type_traits>

namespace plat::user {

namespace detail {
// Constant-initialised and trivially destroyed: it outlives static destructors and detached
// threads, and taking it pays no guard.
inline constinit ShortLock userMutex;
static_assert(std::is_trivially_destructible_v<ShortLock>);
}  // namespace detail

// Inline: nearly every USER call takes it.
inline ShortLock& UserMutex() { return detail::userMutex; }
using UserLock = std::unique_lock<ShortLock>;

}  // namespace plat::user
