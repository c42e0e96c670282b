// A stand-in for the desktop's opener: a folder with an `xdg-open` script that records the
// arguments of each run instead of opening anything. Put Folder() first on PATH (the
// environment of the process, or of a child) and every run leaves one record behind.
//
// The script writes each argument followed by a NUL byte (an argument can hold anything but
// NUL, newlines included), to a file of its own per run, renamed into place once complete.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace fixture {

class RecordingOpener {
public:
    RecordingOpener();
    ~RecordingOpener();  // removes the folder and whatever the runs left in it
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    // The folder that holds `xdg-open`; empty when it could not be made.
    const std::string& Folder() const { return binFolder; }
    // A scratch folder beside it, for whatever else a test wants to leave or look for.
    const std::string& Scratch() const { return scratchFolder; }
    // `Folder()` before the PATH of this process.
    std::string PathWithOpenerFirst() const;

    // The arguments of every run so far (argv[0] left out), in no particular order.
    std::vector<std::vector<std::string>> Runs() const;
    // Polls until at least `count` runs are recorded; false when `timeout` ran out.
    bool WaitForRuns(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

private:
    std::string root;
    std::string binFolder;
    std::string recordFolder;
    std::string scratchFolder;
};

}  // namespace fixture
