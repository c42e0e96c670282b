// A test that never ends: an animation thread or a wait that does not stop would hold it until
// CTest's limit of minutes. The watchdog ends such a test after a bound of seconds
// (ANIMORA_TEST_WATCHDOG_SECONDS, 30 by default and 120 under a sanitizer), with a line naming
// the test and how many threads of the stand-in still run, and a failing exit.
//
// Including this header arms it for every test of the program.
#pragma once

namespace fixture {

bool InstallTestWatchdog();

inline const bool kTestWatchdogInstalled = InstallTestWatchdog();

}  // namespace fixture
