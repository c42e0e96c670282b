#include "platform/user/model/UserLock.h"

namespace plat::user {

ShortLock& UserMutex()
{
    static ShortLock* mutex = new ShortLock;  // outlives static destructors and detached threads
    return *mutex;
}

}  // namespace plat::user
