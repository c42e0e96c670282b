/*
 * Sets up a private temporary folder with a shell script named `xdg-open`, and reads back the
 * records its runs leave. The constructor creates the folders and the script, Runs parses the
 * record files afresh on every call, and WaitForRuns repeats that until enough are there. Script
 * and reader share one format: a NUL after each argument and a `.part` name while a record is
 * being written.
 */
#include "tests/support/RecordingOpener.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fixture {

namespace fs = std::filesystem;

RecordingOpener::RecordingOpener()
{
    // mkdtemp replaces the X characters in place, so it needs a writable string. If it fails, all
    // the folder names stay empty.
    std::string pattern = (fs::temp_directory_path() / "animora-opener-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    root = pattern;
    binFolder = root + "/bin";
    recordFolder = root + "/runs";
    scratchFolder = root + "/scratch";
    std::error_code error;
    for (const std::string& folder : {binFolder, recordFolder, scratchFolder}) fs::create_directory(folder, error);

    // The folder names come from mkdtemp under the temporary directory: no quote in them.
    const std::string script = binFolder + "/xdg-open";
    std::ofstream out(script);
    out << "#!/bin/sh\n"
           "# Records its arguments, each followed by a NUL byte, one file per run.\n"
           "out='"
        << recordFolder
        << "'/run.$$\n"
           "for a in \"$@\"; do printf '%s\\0' \"$a\"; done >\"$out.part\" && mv \"$out.part\" \"$out\"\n";
    // The script must be closed, and so flushed to disk, before it can be run; the mode then makes
    // it executable for the PATH search.
    out.close();
    ::chmod(script.c_str(), 0755);
}

RecordingOpener::~RecordingOpener()
{
    // An empty root means that no folder was made, so there is nothing to remove.
    if (root.empty()) return;
    std::error_code error;
    fs::remove_all(root, error);
}

std::string RecordingOpener::PathWithOpenerFirst() const
{
    const char* path = std::getenv("PATH");
    return binFolder + ":" + (path ? path : "/usr/bin:/bin");
}

std::vector<std::vector<std::string>> RecordingOpener::Runs() const
{
    std::vector<std::vector<std::string>> runs;
    std::error_code error;
    // With the error code overload a folder that cannot be read yields no entries instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(recordFolder, error)) {
        // A finished record is named like `run.123`, so only unfinished ones have the extension
        // `.part`.
        if (entry.path().extension() == ".part") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        std::size_t start = 0;
        // Each NUL ends one argument, which keeps empty arguments: the bytes of "a", NUL, NUL give
        // "a" and "". A run without arguments leaves an empty file and still counts as a run.
        for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
            args.push_back(bytes.substr(start, end - start));
        runs.push_back(std::move(args));
    }
    return runs;
}

bool RecordingOpener::WaitForRuns(std::size_t count, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The records are looked at before the clock, so even a zero time-out checks once.
    while (Runs().size() < count) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace fixture
