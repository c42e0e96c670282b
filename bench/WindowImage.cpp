/*
 * Measures a window's pixel buffer under two locks, the user lock first and the buffer's own
 * inside it.
 */
#include "bench/WindowImage.h"

#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowTree.h"

#include <mutex>

namespace bench {

std::int64_t WindowImageBytes(HWND handle)
{
    plat::user::UserLock lock(plat::user::UserMutex());
    const std::shared_ptr<plat::user::Window> window = plat::user::FindWindowLocked(handle);
    if (!window || !window->pixels) return 0;
    std::lock_guard pixelsLock(window->pixels->Mutex());
    // Widened first, so the product is 64-bit: 640 x 480 gives 1228800.
    return static_cast<std::int64_t>(window->pixels->Width()) * window->pixels->Height() * 4;
}

}  // namespace bench
