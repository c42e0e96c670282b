// animora-play: plays a picture through a real CAnimoraWnd on the headless display and
// writes what the window shows after every rendered frame.
//
//     animora-play [--frames N | --loops N] [--max-input MIB] [--budget MIB] INPUT OUTDIR
//
// Writes OUTDIR/frame-0001.png, frame-0002.png, ... (one file for a still picture; the
// numbers take as many digits as the frame count needs, at least four) and OUTDIR/frames.txt,
// one line per rendered frame:
//
//     file index left top width height disposal wait_ms
//
// file is the PNG written for the frame, index the frame's place in the window's frame list
// and wait_ms the wait that followed it. The player does not wait the delays out: it takes
// the animation thread's clock away (the test platform's wait observer) and lets each wait run
// out as soon as the frame is saved, so it runs as fast as the machine allows.
//
// Input comes from anywhere, so the player takes only a regular file (or standard input for
// "-"), reads no more than a limit of it, and fails with one line naming the file and the
// reason. Nothing in OUTDIR changes until the first picture is ready to be written. Every file
// is written under a temporary name and renamed, so a reader never sees half a file. The
// player deletes only what it can show it wrote: the files an earlier frames.txt of its own
// lists (never the input) and its own temporaries left by an interrupted run; it refuses to
// write over any other file.
#include "tools/PngWriter.h"
#include "animwnd/AnimoraWnd.h"
#include "platform/codecs/DecodedImage.h"
#include "platform/testing/GdiReadback.h"
#include "platform/testing/WaitObserver.h"
#include "tools/support/BlockWith.h"
#include "tools/support/ScannerPriming.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr long kMaxCount = 1000000;
constexpr long kDefaultMaxInputMib = 256;
// The largest block a picture window can be given.
constexpr long kMaxInputMibLimit = 2048;

const char* const kUsage =
    "usage: animora-play [--frames N | --loops N] [--max-input MIB] [--budget MIB] INPUT OUTDIR\n"
    "  Plays INPUT (a GIF or any picture the platform reads; a regular file, or - for standard\n"
    "  input) in a picture window and writes the window after each rendered frame as\n"
    "  OUTDIR/frame-NNNN.png, with OUTDIR/frames.txt. The frames an earlier run listed in\n"
    "  OUTDIR/frames.txt are replaced; no other file there is removed or written over.\n"
    "  --frames N       stop after N rendered frames (1 to 1000000)\n"
    "  --loops N        stop after N passes over the frames (1 to 1000000, default 1)\n"
    "                   --frames and --loops exclude each other\n"
    "  --max-input MIB  read at most MIB mebibytes of INPUT (1 to 2048, default 256)\n"
    "  --budget MIB     decoded image bytes the window may hold (1 to 4095, default 512);\n"
    "                   frames past it are left out\n";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "animora-play: %s\n", message.c_str());
    return 1;
}

int UsageError(const std::string& message)
{
    std::fprintf(stderr, "animora-play: %s\n%s", message.c_str(), kUsage);
    return 2;
}

bool ParseCount(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == 0 && value >= low && value <= high;
}

struct Options {
    long frames = 0;
    long loops = 0;
    long maxInputMib = kDefaultMaxInputMib;
    ULONGLONG budget = CAnimoraWnd::kDefaultDecodedBytesBudget;
    std::string input;
    std::string outDir;
};

// Parses the command line into options; a nonzero result is the exit code of a usage error.
int ParseOptions(int argc, char** argv, Options& options)
{
    std::vector<std::string> positional;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return -1;
        }
        struct Counted {
            const char* name;
            long high;
        };
        const Counted counted[] = {
            {"--frames", kMaxCount}, {"--loops", kMaxCount}, {"--max-input", kMaxInputMibLimit}, {"--budget", 4095}};
        const Counted* which = nullptr;
        for (const Counted& c : counted)
            if (arg == c.name) which = &c;
        if (!which) return UsageError("unknown option " + arg);
        long value = 0;
        if (i + 1 >= argc || !ParseCount(argv[i + 1], 1, which->high, value))
            return UsageError(arg + " needs a count from 1 to " + std::to_string(which->high));
        ++i;
        if (arg == "--frames") options.frames = value;
        if (arg == "--loops") options.loops = value;
        if (arg == "--max-input") options.maxInputMib = value;
        if (arg == "--budget") options.budget = static_cast<ULONGLONG>(value) << 20;
    }
    if (options.frames && options.loops) return UsageError("--frames and --loops exclude each other");
    if (positional.size() != 2) return UsageError("needs INPUT and OUTDIR");
    options.input = positional[0];
    options.outDir = positional[1];
    return 0;
}

// The file the player reads, so that it is never deleted or written over.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;
    bool Is(const struct stat& info) const { return known && info.st_dev == device && info.st_ino == inode; }
};

// The whole input, or nothing with the reason in `error`. Only a regular file or standard
// input is read: a directory, a device or a FIFO without a writer would fail late or never end.
// An input past the limit is refused as soon as that is known: at once for a file whose size
// says so, else after the first byte past it, holding no more than the limit.
std::optional<std::vector<std::uint8_t>> ReadInput(const std::string& path, std::size_t limit, FileId& id,
                                                   std::string& error)
{
    const std::string tooLarge = "too large: larger than the input limit of " + std::to_string(limit >> 20) +
                                 " MiB (--max-input)";
    int fd = 0;
    if (path != "-") {
        // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
        fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error = std::strerror(errno);
            return std::nullopt;
        }
    }
    const auto finish = [&](std::string why) {
        if (fd != 0) close(fd);
        error = std::move(why);
        return std::nullopt;
    };
    struct stat info{};
    if (fstat(fd, &info) != 0) return finish(std::strerror(errno));
    if (S_ISREG(info.st_mode)) id = FileId{info.st_dev, info.st_ino, true};
    std::vector<std::uint8_t> bytes;
    if (fd != 0) {
        if (!S_ISREG(info.st_mode))
            return finish(S_ISDIR(info.st_mode) ? "a directory, not a regular file" : "not a regular file");
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    if (S_ISREG(info.st_mode)) {
        if (static_cast<std::uintmax_t>(info.st_size) > limit) return finish(tooLarge);
        bytes.reserve(static_cast<std::size_t>(info.st_size) + 1);
    }
    for (;;) {
        const std::size_t at = bytes.size();
        if (at > limit) return finish(tooLarge);
        // Grown by hand, so that what is held never passes the limit by more than one byte.
        if (at == bytes.capacity()) bytes.reserve(std::min(limit + 1, std::max<std::size_t>(2 * at, 1 << 16)));
        bytes.resize(bytes.capacity());
        const ssize_t got = read(fd, bytes.data() + at, bytes.size() - at);
        bytes.resize(at + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return finish(std::strerror(errno));
        if (got == 0) break;
    }
    if (fd != 0) close(fd);
    return bytes;
}

// Why a GIF did not load: a picture or frame larger than what may be held, else no frame that
// the picture service could decode.
std::string GifFailure(const std::vector<std::uint8_t>& bytes, const Options& options)
{
    const auto tooLarge = [](long width, long height) {
        return "too large: " + std::to_string(width) + " x " + std::to_string(height);
    };
    CAnimoraWnd scanner;
    scanner.decodedBytesBudget = options.budget;
    fixture::PrimeScanner(scanner, bytes);
    const LONG screenWidth = bytes[6] | (bytes[7] << 8);
    const LONG screenHeight = bytes[8] | (bytes[9] << 8);
    scanner.RewindBlocks();
    DWORD streamSize = 0, delay = 0, disposal = 0;
    SIZE size = {screenWidth, screenHeight};
    POINT position = {0, 0};
    HGLOBAL first = scanner.ExtractFrameStream(streamSize, delay, size, position, disposal);
    scanner.sourceData = nullptr;
    if (!first) return "no frame in the GIF";
    GlobalFree(first);
    // The class's own rule: a frame of an animation is charged with its bookkeeping, a single
    // frame its pixels only.
    scanner.sourceData = bytes.data();
    scanner.RewindBlocks();
    int count = 0;
    while (count < 2 && scanner.SkipFrameBlocks()) ++count;
    scanner.sourceData = nullptr;
    const ULONGLONG cost =
        count >= 2 ? CAnimoraWnd::FrameCost(size.cx, size.cy) : CAnimoraWnd::DecodedCost(size.cx, size.cy);
    const auto pixels = static_cast<ULONGLONG>(size.cx) * static_cast<ULONGLONG>(size.cy);
    if (!CAnimoraWnd::FitsDecodedBytesBudget(0, cost, options.budget) ||
        pixels > static_cast<ULONGLONG>(plat::codecs::kMaxPicturePixels))
        return tooLarge(size.cx, size.cy);
    if (static_cast<ULONGLONG>(screenWidth) * static_cast<ULONGLONG>(screenHeight) >
        static_cast<ULONGLONG>(plat::codecs::kMaxPicturePixels))
        return tooLarge(screenWidth, screenHeight);
    return "no frame of the GIF could be decoded";
}

// The part of a name that follows "frame-" and precedes ".png" is all digits.
bool IsFrameName(const std::string& name)
{
    const std::string head = "frame-", tail = ".png";
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(head.size()),
                       name.end() - static_cast<std::ptrdiff_t>(tail.size()),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// A name no one else would give a file: what an interrupted run leaves is known as the
// player's own by its name alone.
const std::string kTemporaryHead = ".animora-play.", kTemporaryTail = ".part";
std::string TemporaryName(const std::string& name) { return kTemporaryHead + name + kTemporaryTail; }

bool IsOwnTemporary(const std::string& name)
{
    if (name.size() <= kTemporaryHead.size() + kTemporaryTail.size() || name.rfind(kTemporaryHead, 0) != 0 ||
        name.compare(name.size() - kTemporaryTail.size(), kTemporaryTail.size(), kTemporaryTail) != 0)
        return false;
    const std::string inner =
        name.substr(kTemporaryHead.size(), name.size() - kTemporaryHead.size() - kTemporaryTail.size());
    return IsFrameName(inner) || inner == "frames.txt";
}

// The frame files a frames.txt lists, when every line of it is one the player writes; none
// when the file is not the player's (or there is none).
std::vector<std::string> ListedFrames(const std::string& path)
{
    std::vector<std::string> names;
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return names;
    char line[256];
    bool ours = true;
    while (ours && std::fgets(line, sizeof line, file)) {
        char name[64];
        long numbers[7];
        char end = 0;
        const int got = std::sscanf(line, "%63s %ld %ld %ld %ld %ld %ld %ld%c", name, &numbers[0], &numbers[1],
                                    &numbers[2], &numbers[3], &numbers[4], &numbers[5], &numbers[6], &end);
        ours = got == 9 && end == '\n' && IsFrameName(name);
        if (ours) names.push_back(name);
    }
    ours = ours && !std::ferror(file);
    std::fclose(file);
    if (!ours) names.clear();
    return names;
}

class Output {
public:
    Output(std::string dir, FileId input) : dir(std::move(dir)), input(input) {}

    // Writes the file under a temporary name and renames it into place; on failure nothing
    // of it is left. A file already under that name is replaced only when the player wrote it.
    template <class Write>
    bool Publish(const std::string& name, Write&& write, std::string& error)
    {
        if (!prepared && !Prepare(error)) return false;
        struct stat info{};
        if (lstat(Path(name).c_str(), &info) == 0 && (!Owned(name) || input.Is(info) || !S_ISREG(info.st_mode))) {
            error = "cannot write " + Path(name) + ": a file there that animora-play did not write";
            return false;
        }
        const std::string temporary = Path(TemporaryName(name));
        // The temporary is made here, new: whatever else stands under its name (a link to a
        // file elsewhere) is not the player's to write through. Its own were removed already.
        const int made = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (made < 0) {
            error = "cannot write " + temporary + ": " +
                    (errno == EEXIST ? std::string("a file there that animora-play did not write") : std::strerror(errno));
            return false;
        }
        close(made);
        std::string why;
        if (!write(temporary, why)) {
            unlink(temporary.c_str());
            error = "cannot write " + Path(name) + ": " + why;
            return false;
        }
        if (rename(temporary.c_str(), Path(name).c_str()) != 0) {
            error = "cannot write " + Path(name) + ": " + std::strerror(errno);
            unlink(temporary.c_str());
            return false;
        }
        written.push_back(name);
        return true;
    }

    // Once the new frames.txt is in place: the earlier run's frames that this run did not
    // write again go.
    void RemoveEarlierFrames()
    {
        for (const std::string& name : earlier)
            if (std::find(written.begin(), written.end(), name) == written.end()) RemoveOwn(name);
    }

    // After a failure: what this run wrote that no list names goes again.
    void RemoveUnlisted()
    {
        for (const std::string& name : written)
            if (std::find(earlier.begin(), earlier.end(), name) == earlier.end()) RemoveOwn(name);
    }

    std::string Path(const std::string& name) const { return dir + "/" + name; }

private:
    // Makes OUTDIR, reads which files an earlier run of the player listed there, and removes
    // the temporaries an interrupted run left.
    bool Prepare(std::string& error)
    {
        if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
            error = "cannot make " + dir + ": " + std::strerror(errno);
            return false;
        }
        DIR* listing = opendir(dir.c_str());
        if (!listing) {
            error = "cannot read " + dir + ": " + std::strerror(errno);
            return false;
        }
        std::vector<std::string> stale;
        while (const dirent* entry = readdir(listing))
            if (IsOwnTemporary(entry->d_name)) stale.push_back(entry->d_name);
        closedir(listing);
        for (const std::string& name : stale) RemoveOwn(name);
        earlier = ListedFrames(Path("frames.txt"));
        if (!earlier.empty()) earlier.push_back("frames.txt");
        prepared = true;
        return true;
    }

    bool Owned(const std::string& name) const
    {
        return std::find(earlier.begin(), earlier.end(), name) != earlier.end() ||
               std::find(written.begin(), written.end(), name) != written.end();
    }

    // Removes a regular file of the player's own, never the input.
    void RemoveOwn(const std::string& name) const
    {
        struct stat info{};
        if (lstat(Path(name).c_str(), &info) == 0 && S_ISREG(info.st_mode) && !input.Is(info))
            unlink(Path(name).c_str());
    }

    std::string dir;
    FileId input;
    bool prepared = false;
    std::vector<std::string> earlier;  // what the earlier frames.txt listed, itself included
    std::vector<std::string> written;  // what this run has put in place
};

bool WriteText(const std::string& path, const std::string& text, std::string& why)
{
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
    const int writeError = errno;
    if (std::fclose(file) != 0 || !written) {
        why = std::strerror(written ? errno : writeError);
        return false;
    }
    return true;
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

struct Player {
    Output& output;
    const CAnimoraWnd& window;
    int digits = 4;
    int written = 0;
    std::string lastName;  // the file of the frame saved last
    std::string list;

    // What the window shows, or, for a picture larger than the part of the window that can be
    // seen, the off-screen surface its paint handler copies from.
    std::optional<plat::testing::PixelImage> Shown(HWND control)
    {
        HDC dc = GetDC(control);
        auto image = plat::testing::ReadDc(dc);
        ReleaseDC(control, dc);
        if (image && image->width >= window.pictureWidth && image->height >= window.pictureHeight) return image;
        return plat::testing::ReadDc(window.surfaceDc);
    }

    bool SaveFrame(HWND control, std::string& error)
    {
        const int width = window.pictureWidth, height = window.pictureHeight;
        auto image = Shown(control);
        if (!image || image->width < width || image->height < height) {
            error = "cannot read the window's picture";
            return false;
        }
        // Exactly the picture's size; a surface is that already, and a picture of many
        // megapixels is not copied once more.
        std::vector<COLORREF> pixels;
        if (image->width == width && image->height == height) {
            pixels = std::move(image->pixels);
        } else {
            pixels.reserve(static_cast<std::size_t>(width) * height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) pixels.push_back(image->At(x, y));
        }
        image.reset();
        char name[32];
        std::snprintf(name, sizeof name, "frame-%0*d.png", digits, ++written);
        lastName = name;
        return output.Publish(
            name, [&](const std::string& path, std::string& why) { return WritePng(path, width, height, pixels, &why); },
            error);
    }

    void ListFrame(int index, LONG left, LONG top, LONG width, LONG height, DWORD disposal, DWORD waitMs)
    {
        char line[160];
        std::snprintf(line, sizeof line, "%s %d %ld %ld %ld %ld %lu %lu\n", lastName.c_str(), index, static_cast<long>(left),
                      static_cast<long>(top), static_cast<long>(width), static_cast<long>(height),
                      static_cast<unsigned long>(disposal), static_cast<unsigned long>(waitMs));
        list += line;
    }
};

int DigitsFor(long count)
{
    int digits = 1;
    for (long n = count; n >= 10; n /= 10) ++digits;
    return std::max(digits, 4);
}

}  // namespace

int main(int argc, char** argv)
{
    // The player writes files and shows nothing, wherever it runs.
    ::setenv("ANIMORA_DISPLAY", "headless", 1);
    Options options;
    if (const int usage = ParseOptions(argc, argv, options)) return usage < 0 ? 0 : usage;
    const std::string& input = options.input;
    const std::string inputName = input == "-" ? "standard input" : input;

    std::string error;
    FileId inputId;
    const auto bytes = ReadInput(input, static_cast<std::size_t>(options.maxInputMib) << 20, inputId, error);
    if (!bytes) return Fail("cannot read " + inputName + ": " + error);

    Output output(options.outDir, inputId);
    CoInitialize(nullptr);
    int status = 0;
    {
        HWND host = CreateWindowExA(0, "static", "animora-play", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr,
                                    nullptr, nullptr, nullptr);
        HWND control = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 0, 0, 16, 16, host,
                                       nullptr, nullptr, nullptr);
        CAnimoraWnd window;
        window.AttachToControl(control);
        window.decodedBytesBudget = options.budget;

        HGLOBAL block = fixture::BlockWith(*bytes);
        plat::testing::WaitObserver waits;
        BOOL loaded = block ? window.LoadFromMemory(block, static_cast<DWORD>(bytes->size())) : FALSE;
        GlobalFree(block);

        Player player{output, window, 4, 0, {}, {}};
        if (!loaded) {
            status = Fail(inputName + ": " + (window.isGif ? GifFailure(*bytes, options) : window.GetLastLoadErrorText()));
        } else if (window.pictureWidth <= 0 || window.pictureHeight <= 0) {
            // As on the platform, a logical screen of no pixels loads; there is nothing to write.
            status = Fail(inputName + ": an empty picture of " + std::to_string(window.pictureWidth) + " x " +
                          std::to_string(window.pictureHeight) + ", nothing to write");
        } else {
            // The host no larger than the screen, whose display keeps a copy of it: a larger
            // picture is read from the window's surface.
            SetWindowPos(host, nullptr, 0, 0, std::min(window.pictureWidth, GetSystemMetrics(SM_CXSCREEN)),
                         std::min(window.pictureHeight, GetSystemMetrics(SM_CYSCREEN)), SWP_NOMOVE | SWP_NOZORDER);
            if (!window.IsMultiFrameGif()) {
                window.StartAnimation();
                PumpMessages();
                if (!player.SaveFrame(control, error)) status = Fail(error);
                player.ListFrame(0, 0, 0, window.pictureWidth, window.pictureHeight, 0, 0);
            } else {
                const long total =
                    options.frames ? options.frames : std::max(options.loops, 1L) * static_cast<long>(window.frames.size());
                player.digits = DigitsFor(total);
                window.StartAnimation();
                for (long k = 0; k < total && status == 0; ++k) {
                    // The thread waits right after it has rendered a frame and invalidated.
                    auto wait = waits.WaitForWaiterOn(window.stopEvent);
                    if (!wait) {
                        status = Fail(inputName + ": the animation did not reach its next frame");
                        break;
                    }
                    PumpMessages();
                    const FrameEntry& e = window.frames[static_cast<std::size_t>(window.currentFrame)];
                    if (!player.SaveFrame(control, error)) status = Fail(error);
                    player.ListFrame(window.currentFrame, e.left, e.top, e.width, e.height, e.disposal, wait->timeoutMs);
                    waits.ExpireWait(wait->index);
                }
                window.StopAnimation();
            }
            if (status == 0 &&
                !output.Publish(
                    "frames.txt",
                    [&](const std::string& path, std::string& why) { return WriteText(path, player.list, why); }, error))
                status = Fail(error);
            if (status == 0) {
                output.RemoveEarlierFrames();
            } else {
                output.RemoveUnlisted();
            }
        }
        DestroyWindow(host);
        if (status == 0) std::printf("%d frame(s) written to %s\n", player.written, options.outDir.c_str());
    }
    CoUninitialize();
    return status;
}
