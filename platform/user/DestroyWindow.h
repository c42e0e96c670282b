// Destroying windows.
#pragma once

#include "../api/WinTypes.h"

namespace plat::user {

// Lock held. Removes every window the thread owns, with its descendants, without a message:
// the thread has ended and can run no procedure.
void DiscardThreadWindowsLocked(DWORD threadId);

// No lock held. Ends a window whose WM_NCCREATE refused: it never existed for its
// procedure, so it gets only its final message.
void AbandonCreation(HWND window);

}  // namespace plat::user
