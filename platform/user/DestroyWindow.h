// Destroying windows.
#pragma once

#include "../api/WinTypes.h"

namespace plat::user {

// Lock held. Removes every window the thread owns, with its descendants, without a message:
// the thread has ended and can run no procedure.
void DiscardThreadWindowsLocked(DWORD threadId);

}  // namespace plat::user
