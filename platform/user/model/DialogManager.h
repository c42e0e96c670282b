// The dialog manager's shared pieces: the dialog class and what its calls share.
//
// A dialog is a top-level window of the class "#32770" (or the template's own class) whose
// procedure is DefDlgProcA. The template's dialog procedure sits in the window's extra bytes
// at DWLP_DLGPROC, its message results at DWLP_MSGRESULT.
#pragma once

#include "platform/user/model/DialogState.h"
#include "platform/user/model/UserLock.h"

#include <memory>

namespace plat::user {

inline constexpr const char* kDialogClass = "#32770";
// The extra bytes of the dialog class: DWLP_MSGRESULT, DWLP_DLGPROC and DWLP_USER.
inline constexpr int kDialogExtraBytes = static_cast<int>(3 * sizeof(LONG_PTR));

// Lock held. The dialog state of a window the dialog manager made, or null.
std::shared_ptr<DialogState> DialogStateLocked(HWND window);

// No lock held. Same, taking the lock.
std::shared_ptr<DialogState> DialogStateOf(HWND window);

}  // namespace plat::user
