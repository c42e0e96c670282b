// Hands a document to the desktop's opener, xdg-open, which picks the user's handler for
// it (the browser, for a web address).
#pragma once

namespace plat::shell {

// Starts `xdg-open file` as a child process without a shell, so nothing in `file` is ever
// read as a command, and returns at once: a thread of its own reaps the child whenever it
// ends, so the caller never waits for the handler and no zombie is left. True when the
// opener was started; false when it could not be (not installed, no processes left).
bool OpenDocument(const char* file);

}  // namespace plat::shell
