// The command line a program written for WinMain is given: the arguments after the program's
// name as one string, quoted as the platform's C runtime splits a command line again (an
// argument with a space, a tab or a quote, or an empty one, in double quotes; a quote escaped
// by a backslash; the backslashes before a quote, or before the closing one, doubled).
#pragma once

#include <span>
#include <string>

namespace plat::entry {

std::string JoinCommandLine(std::span<const char* const> arguments);

}  // namespace plat::entry
