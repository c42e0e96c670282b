#include "bench/MemoryProbe.h"

#include "bench/Peer.h"
#include "bench/PictureWindow.h"

#include <malloc.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace bench {
namespace {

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
bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

std::string ExecutablePath()
{
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = 0;
    return path;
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

void Print(const MemoryFigures& f)
{
    std::printf("ok=%d frames=%d accounted=%lld pictures=%lld surface=%lld heap=%lld peak=%lld rss=%lld\n", f.ok ? 1 : 0,
                f.frames, static_cast<long long>(f.accounted), static_cast<long long>(f.pictureBytes),
                static_cast<long long>(f.surfaceBytes), static_cast<long long>(f.heap),
                static_cast<long long>(f.peakRss), static_cast<long long>(f.rss));
    if (!f.ok) std::printf("error=%s\n", f.error.c_str());
}

MemoryFigures Parse(const std::string& text)
{
    MemoryFigures f;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        auto eq = token.find('=');
        if (eq == std::string::npos) continue;
        std::string key = token.substr(0, eq), value = token.substr(eq + 1);
        long long n = std::atoll(value.c_str());
        if (key == "ok") f.ok = n != 0;
        else if (key == "frames") f.frames = static_cast<int>(n);
        else if (key == "accounted") f.accounted = n;
        else if (key == "pictures") f.pictureBytes = n;
        else if (key == "surface") f.surfaceBytes = n;
        else if (key == "heap") f.heap = n;
        else if (key == "peak") f.peakRss = n;
        else if (key == "rss") f.rss = n;
    }
    if (auto at = text.find("error="); at != std::string::npos) {
        f.error = text.substr(at + 6);
        while (!f.error.empty() && f.error.back() == '\n') f.error.pop_back();
    }
    return f;
}

const Peer* FindPeer(const std::vector<Peer>& peers, const std::string& name)
{
    for (const Peer& peer : peers)
        if (peer.name == name) return &peer;
    return nullptr;
}

}  // namespace

MemoryFigures ProbeMemory(const BenchInput& input, const std::string& decoder)
{
    MemoryFigures failed;
    int fd = memfd_create("bench-input", 0);
    if (fd < 0) {
        failed.error = "memfd_create failed";
        return failed;
    }
    std::size_t written = 0;
    while (written < input.bytes.size()) {
        ssize_t n = write(fd, input.bytes.data() + written, input.bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    int out[2];
    if (written != input.bytes.size() || pipe(out) != 0) {
        close(fd);
        failed.error = "cannot hand the input over";
        return failed;
    }

    const std::string exe = ExecutablePath(), fdText = std::to_string(fd), framesText = std::to_string(input.frames);
    std::vector<char*> args{const_cast<char*>(exe.c_str()), const_cast<char*>(kMemoryProbeFlag),
                            const_cast<char*>(decoder.c_str()), const_cast<char*>(fdText.c_str()),
                            const_cast<char*>(framesText.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t child = 0;
    int spawned = posix_spawn(&child, exe.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(fd);
    if (spawned != 0) {
        close(out[0]);
        failed.error = "cannot start the probe process";
        return failed;
    }

    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failed.error = "the probe process died";
        return failed;
    }
    return Parse(text);
}

int RunMemoryProbe(int argc, char** argv)
{
    MemoryFigures f;
    if (argc < 5) {
        f.error = "usage: --memory-probe DECODER FD FRAMES";
        Print(f);
        return 0;
    }
    const std::string decoder = argv[2];
    const int fd = std::atoi(argv[3]);
    const int expectedFrames = std::atoi(argv[4]);
    std::vector<std::uint8_t> bytes;
    if (!ReadAll(fd, bytes)) {
        f.error = "cannot read the input";
        Print(f);
        return 0;
    }
    close(fd);

    const std::vector<Peer> peers = Peers();
    const Peer* peer = FindPeer(peers, decoder);
    const bool ours = decoder == "animora";
    if (!ours && !peer) {
        f.error = "no such decoder";
        Print(f);
        return 0;
    }

    // Warm-up: windows, the display, GObject's types and the like are made on first use.
    const BenchInput tiny = MakeSmallAnimation(4, 4, 2, 10, 1);
    CoInitialize(nullptr);
    PictureWindow window;
    if (ours) {
        if (!window.Ready() || !window.Load(tiny.bytes)) {
            f.error = "the window could not load a tiny animation";
            Print(f);
            return 0;
        }
        window.Window().ReleaseImage();
    } else {
        PeerDecode warm = peer->decode(tiny.bytes, tiny.frames);
    }

    malloc_trim(0);
    const std::int64_t heapBefore = HeapInUse();
    const bool peakReset = ResetPeak();
    const std::int64_t rssBefore = StatusBytes("VmRSS");

    PeerDecode held;
    if (ours) {
        f.ok = window.Load(bytes);
        f.frames = static_cast<int>(window.Window().frames.size());
        f.pictureBytes = static_cast<std::int64_t>(window.PictureBytes());
        f.surfaceBytes = static_cast<std::int64_t>(window.SurfaceBytes());
        f.accounted = f.pictureBytes + f.surfaceBytes;
        if (!f.ok) f.error = "LoadFromMemory failed";
    } else {
        held = peer->decode(bytes, expectedFrames);
        f.ok = held.ok;
        f.frames = held.frames;
        f.accounted = static_cast<std::int64_t>(held.heldBytes);
        if (!f.ok) f.error = decoder + " could not decode the file";
    }
    f.heap = HeapInUse() - heapBefore;
    f.rss = StatusBytes("VmRSS") - rssBefore;
    f.peakRss = peakReset ? StatusBytes("VmHWM") - rssBefore : 0;
    Print(f);
    std::fflush(stdout);
    // Leaving without tearing down: the figures are out, and the teardown measures nothing.
    std::_Exit(0);
}

}  // namespace bench
