#include "platform/display/x11/X11Stats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace plat::display {

namespace {

struct Totals {
    std::mutex mutex;
    std::vector<const TransferCounters*> live;
    std::uint64_t closedBytes = 0;
    std::uint64_t closedPuts = 0;
    std::uint64_t shownChanges = 0;
};

// Never destroyed: it is read at exit, after static objects may have gone.
Totals& TheTotals()
{
    static auto* totals = new Totals;
    return *totals;
}

void WriteAtExit() { X11Stats::WriteFile(); }

}  // namespace

void X11Stats::Track(const TransferCounters& counters)
{
    static std::once_flag once;
    // Registered once, however many displays are tracked.
    std::call_once(once, [] { std::atexit(&WriteAtExit); });
    Totals& totals = TheTotals();
    std::lock_guard lock(totals.mutex);
    totals.live.push_back(&counters);
}

void X11Stats::Untrack(const TransferCounters& counters)
{
    Totals& totals = TheTotals();
    std::lock_guard lock(totals.mutex);
    auto it = std::find(totals.live.begin(), totals.live.end(), &counters);
    // A second Untrack finds nothing and returns, so no values are added twice.
    if (it == totals.live.end()) return;
    totals.live.erase(it);
    // Added under the same lock as the removal, so WriteFile sees these counts exactly once.
    totals.closedBytes += counters.bytesSent.load();
    totals.closedPuts += counters.puts.load();
}

void X11Stats::WriteFile()
{
    const char* path = std::getenv("ANIMORA_X11_STATS");
    if (!path || !*path) return;
    Totals& totals = TheTotals();
    std::lock_guard lock(totals.mutex);
    std::uint64_t bytes = totals.closedBytes;
    std::uint64_t puts = totals.closedPuts;
    for (const TransferCounters* counters : totals.live) {
        bytes += counters->bytesSent.load();
        puts += counters->puts.load();
    }
    // Written beside and renamed over, so a reader that looks while the program runs sees
    // the last figures whole.
    const std::string partial = std::string(path) + ".partial";
    if (std::FILE* file = std::fopen(partial.c_str(), "w")) {
        std::fprintf(file, "bytes_sent %llu\nputs %llu\nshown_changes %llu\n", static_cast<unsigned long long>(bytes),
                     static_cast<unsigned long long>(puts), static_cast<unsigned long long>(totals.shownChanges));
        if (std::fclose(file) == 0) std::rename(partial.c_str(), path);
    }
}

void X11Stats::NoteShownChange()
{
    {
        Totals& totals = TheTotals();
        std::lock_guard lock(totals.mutex);
        ++totals.shownChanges;
    }
    WriteFile();
}

}  // namespace plat::display
