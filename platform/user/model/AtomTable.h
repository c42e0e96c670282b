// USER's atoms: the names behind class atoms and registered window messages.
//
// One table for both, as on the platform, so a class and a message of the same name share
// the value. Names are compared without regard to case; values start at 0xC000.
#pragma once

#include "platform/win32/WinTypes.h"

#include <string>
#include <string_view>

namespace plat::user {

// The atom of the name, added when new; 0 when the name is empty or the table is full.
// Takes its own lock: callable with or without USER's lock held.
ATOM AddAtom(std::string_view name);

// The name of an atom from AddAtom, or empty.
std::string AtomName(ATOM atom);

// Case-insensitive comparison of ASCII names, as USER compares class and property names.
bool SameName(std::string_view a, std::string_view b);

}  // namespace plat::user
