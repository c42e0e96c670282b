// What the X11 backends of the process sent the server, for the benchmark.
//
// When ANIMORA_X11_STATS names a file, it receives "bytes_sent N" and "puts N" lines, the
// pixel bytes and the image requests of every X11 display of the process so far, and
// "shown_changes N", how often a window could be seen and then not (or the other way): each
// time a display closes, when the process ends (normally, or because the server went away),
// and at each such change, so what was sent while a window was hidden can be read. The file
// is written beside and renamed into place: a reader never sees half of it.
#pragma once

#include <atomic>
#include <cstdint>

namespace plat::display {

struct TransferCounters {
    std::atomic<std::uint64_t> bytesSent{0};
    std::atomic<std::uint64_t> puts{0};
};

class X11Stats {
public:
    // A display's counters while it lives; on Untrack they are kept in the totals.
    static void Track(const TransferCounters& counters);
    static void Untrack(const TransferCounters& counters);
    // Writes the totals, when the environment asks for them.
    static void WriteFile();
    // A window came into view or went out of it; writes the totals.
    static void NoteShownChange();
};

}  // namespace plat::display
