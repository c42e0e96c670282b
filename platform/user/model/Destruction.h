// Destroying windows: the messages of destruction and the removal from the tree.
#pragma once

#include "platform/win32/WinTypes.h"

namespace plat::user {

class Window;

// No lock held. WM_DESTROY to the window, then to its descendants, parents first.
void SendDestroy(HWND handle);

// No lock held. WM_NCDESTROY to the descendants, children first, then to the window; each
// leaves the tree and the handle table right after its own message.
void SendNcDestroy(HWND handle);

// Lock held. Marks the window and its descendants as being destroyed.
void MarkDestroyingLocked(Window& window);

// Lock held. Removes every window the thread owns, with its descendants, without a message:
// the thread has ended and can run no procedure.
void DiscardThreadWindowsLocked(DWORD threadId);

// No lock held. Ends a window whose WM_NCCREATE refused: it never existed for its
// procedure, so it gets only its final message.
void AbandonCreation(HWND window);

}  // namespace plat::user
