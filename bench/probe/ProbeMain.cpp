// animora-bench-probe DECODER FD FRAMES: loads the bytes of the memory file FD once with the
// decoder ("animora" or a peer's name) and prints one line of MemoryFigures. Run by
// animora-bench (MemoryProbe.h), one process per decoder and input.
#include "bench/BenchInput.h"
#include "bench/MemoryFigures.h"
#include "bench/Peer.h"
#include "bench/PictureWindow.h"
#include "bench/WindowImage.h"
#include "bench/probe/HeapCounter.h"
#include "platform/gdi/PixelStorage.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace bench;

std::int64_t HeapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
std::int64_t StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::atoll(line.c_str() + length + 1) * 1024;
    return 0;
}

// Lets VmHWM start again from the current resident set (Linux 4.0 and later).
bool ResetPeakRss()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

bool ReadAll(int fd, std::vector<std::uint8_t>& bytes)
{
    off_t size = lseek(fd, 0, SEEK_END);
    if (size < 0) return false;
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int Report(const MemoryFigures& f)
{
    std::fputs(FormatFigures(f).c_str(), stdout);
    std::fflush(stdout);
    // Leaving without tearing down: the figures are out, and the teardown measures nothing.
    std::_Exit(0);
}

int Fail(const std::string& why)
{
    MemoryFigures f;
    f.error = why;
    return Report(f);
}

// Large pixel buffers are mapped by the stand-in itself, outside malloc's sight: its own
// count of them (live and kept for reuse) joins the heap's.
std::int64_t MappedInUse()
{
    using plat::gdi::PixelStorage;
    return static_cast<std::int64_t>(PixelStorage::MappedBytes() + PixelStorage::CachedBytes());
}

// Everything measured from here on is the load's.
struct Baseline {
    std::int64_t heap = 0, counted = 0, rss = 0, mapped = 0;
    bool peakRss = false;
    Baseline()
    {
        malloc_trim(0);
        // Mappings kept from the warm-up would be taken instead of new ones and go uncounted.
        plat::gdi::PixelStorage::DropCache();
        heap = HeapInUse();
        probe::ResetHeapPeak();
        counted = probe::HeapBytesNow();
        mapped = MappedInUse();
        plat::gdi::PixelStorage::ResetPeakMappedBytes();
        peakRss = ResetPeakRss();
        rss = StatusBytes("VmRSS");
    }
    void Fill(MemoryFigures& f) const
    {
        // The two peaks need not fall together; their sum bounds the real one from above.
        const auto mappedPeak = static_cast<std::int64_t>(plat::gdi::PixelStorage::PeakMappedBytes() +
                                                          plat::gdi::PixelStorage::CachedBytes());
        f.heapPeak = probe::HeapBytesPeak() - counted + std::max<std::int64_t>(0, mappedPeak - mapped);
        f.heap = HeapInUse() - heap + MappedInUse() - mapped;
        f.rss = StatusBytes("VmRSS") - rss;
        f.peakRss = peakRss ? StatusBytes("VmHWM") - rss : 0;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    KeepAllocationsOnTheHeap();
    if (argc < 4) return Fail("usage: animora-bench-probe DECODER FD FRAMES");
    const std::string decoder = argv[1];
    const int fd = std::atoi(argv[2]);
    const int expectedFrames = std::atoi(argv[3]);
    std::vector<std::uint8_t> bytes;
    if (!ReadAll(fd, bytes)) return Fail("cannot read the input");
    close(fd);

    const std::vector<Peer> peers = Peers();
    const Peer* peer = nullptr;
    for (const Peer& p : peers)
        if (p.name == decoder) peer = &p;
    const bool ours = decoder == "animora";
    if (!ours && !peer) return Fail("no such decoder");

    // Every window of the probe is on the headless display, as the timed runs' are.
    ::setenv("ANIMORA_DISPLAY", "headless", 1);
    // Warm-up: windows, the display, GObject's types and the like are made on first use.
    const BenchInput tiny = MakeSmallAnimation(4, 4, 2, 10, 1);
    CoInitialize(nullptr);
    MemoryFigures f;
    if (ours) {
        // Hidden and as large as the screen, as the timed loads' window is.
        PictureWindow window(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), false);
        if (!window.Ready() || !window.Load(tiny.bytes)) return Fail("the window could not load a tiny animation");
        window.Window().ReleaseImage();
        // The caller's block is the caller's, made before the load as a program makes it.
        SourceBlock block(bytes);
        const std::int64_t imageBefore = WindowImageBytes(window.Control());
        const Baseline baseline;
        f.ok = window.Load(block) && window.Holds(expectedFrames);
        baseline.Fill(f);
        f.windowImage = WindowImageBytes(window.Control()) - imageBefore;
        f.frames = static_cast<int>(window.Window().frames.size());
        f.pictureBytes = static_cast<std::int64_t>(window.PictureBytes());
        f.surfaceBytes = static_cast<std::int64_t>(window.SurfaceBytes());
        f.accounted = f.pictureBytes + f.surfaceBytes;
        if (!f.ok) f.error = "LoadFromMemory failed or left frames out";
        return Report(f);
    }
    { PeerDecode warm = peer->decode(tiny.bytes, tiny.frames); }
    const Baseline baseline;
    PeerDecode held = peer->decode(bytes, expectedFrames);
    baseline.Fill(f);
    f.ok = held.ok;
    f.frames = held.frames;
    f.accounted = static_cast<std::int64_t>(held.heldBytes);
    if (!f.ok) f.error = decoder + " could not decode the file";
    return Report(f);
}
