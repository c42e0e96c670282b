// The one lock over USER's state.
//
// USER is serialised as on the platform: every window, class and queue lives behind this
// lock. It is never held while a window procedure runs, since procedures re-enter USER;
// functions named ...Locked expect it held and never release it, unless they take the
// UserLock itself as an argument.
#pragma once

#include <mutex>

namespace plat::user {

std::mutex& UserMutex();
using UserLock = std::unique_lock<std::mutex>;

}  // namespace plat::user
