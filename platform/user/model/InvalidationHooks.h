// Listeners told of every InvalidateRect call, for tests that count rendered frames.
//
// A listener runs on the invalidating thread, before the call does its work and without
// USER's lock, so it may block briefly or take locks of its own, but must not call USER.
#pragma once

#include "platform/win32/WinTypes.h"

#include <functional>

namespace plat::user {

struct InvalidationEvent {
    HWND window = nullptr;
    bool whole = false;  // no rectangle was given
    RECT rect{0, 0, 0, 0};
    BOOL erase = FALSE;
    DWORD threadId = 0;
};

using InvalidationListener = std::function<void(const InvalidationEvent&)>;

// Returns a key for RemoveInvalidationListener.
int AddInvalidationListener(InvalidationListener listener);
void RemoveInvalidationListener(int key);

// Called by InvalidateRect; cheap while nobody listens.
void NotifyInvalidation(const InvalidationEvent& event);

}  // namespace plat::user
