// Whether ShellExecuteA starts a real handler for a document or only records the request.
//
// A handler is started only where someone can see what it opens: on a display that is not
// the headless one. The headless tests click links by the dozen and must never start a
// browser; tests of the launching itself switch it on without needing a screen.
#pragma once

#include <optional>

namespace plat::shell {

// True when documents are handed to the desktop's opener now. Any thread.
bool LaunchesDocuments();

// Overrides the choice made from the display: true or false forces it, nullopt gives it
// back to the display. For tests (platform/testing/ShellLaunching.h).
void ForceLaunching(std::optional<bool> launching);

}  // namespace plat::shell
