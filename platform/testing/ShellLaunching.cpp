/*
 * Forces launching on for the object's lifetime; the setting is one process-wide value, so with
 * nested objects the first destroyed ends the forcing for both.
 */
#include "platform/testing/ShellLaunching.h"

#include "platform/shell/LaunchPolicy.h"

namespace plat::testing {

ShellLaunching::ShellLaunching() { plat::shell::ForceLaunching(true); }

ShellLaunching::~ShellLaunching() { plat::shell::ForceLaunching(std::nullopt); }

}  // namespace plat::testing
