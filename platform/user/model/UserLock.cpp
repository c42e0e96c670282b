#include "platform/user/model/UserLock.h"

namespace plat::user {

std::mutex& UserMutex()
{
    static std::mutex* mutex = new std::mutex;  // outlives static destructors and detached threads
    return *mutex;
}

}  // namespace plat::user
