/*
 * Looks up the dialog state held by a window, with or without USER's lock already taken by the
 * caller.
 */
#include "platform/user/model/DialogManager.h"

#include "platform/user/model/WindowTree.h"

namespace plat::user {

std::shared_ptr<DialogState> DialogStateLocked(HWND window)
{
    auto found = FindWindowLocked(window);
    return found ? found->dialog : nullptr;
}

std::shared_ptr<DialogState> DialogStateOf(HWND window)
{
    UserLock lock(UserMutex());
    return DialogStateLocked(window);
}

}  // namespace plat::user
