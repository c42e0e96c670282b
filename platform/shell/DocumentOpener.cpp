#include "platform/shell/DocumentOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <thread>

extern char** environ;

namespace plat::shell {

bool OpenDocument(const char* file)
{
    // posix_spawnp takes a vector of writable strings; these copies outlive the call.
    std::string program = "xdg-open";
    std::string argument = file;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // The opener runs with the caller's environment (DISPLAY, PATH) and stays in its process
    // group; it usually hands the document to a running browser and ends within moments.
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    try {
        std::thread([child] {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to reap it: wait here rather than leave a zombie. xdg-open itself only
        // starts the handler, so this is short.
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return true;
}

}  // namespace plat::shell
