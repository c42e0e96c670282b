// animora-bench: how fast the picture window loads, renders and plays, against other GIF
// decoders on the same bytes, with one line per target saying whether it is met.
//
// ANIMORA_BENCH_X11_SECONDS, when set, is the default of --x11-seconds (60 otherwise): a
// shorter span for a quick look.
//
// The exit code is non-zero only when the run itself is broken (one of our measurements
// could not be taken); a missed target is reported, not failed.
#include "bench/BenchInput.h"
#include "bench/BenchOptions.h"
#include "bench/FrameStreams.h"
#include "bench/FreshWindowLoad.h"
#include "bench/LoadBenchmarks.h"
#include "bench/MemoryProbe.h"
#include "bench/Peer.h"
#include "bench/Playback.h"
#include "bench/ProgramUnderX.h"
#include "bench/RenderBenchmarks.h"
#include "bench/Summary.h"
#include "bench/Timings.h"
#include "tools/support/Corpus.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using namespace bench;

// The defaults in brackets are typed in by hand and repeat those of BenchOptions (7, 0.01, 3 and
// 60), so a change there has to be made here too.
const char* const kUsage =
    "usage: animora-bench [--rounds=N] [--run-time=S] [--only=TEXT] [--playback-seconds=S]\n"
    "                     [--x11-seconds=S] [--no-memory] [--no-render] [--no-tools] [--no-playback]\n"
    "                     [--no-x11]\n"
    "\n"
    "  --rounds=N            rounds of every comparison (7); each decoder runs once a round, and\n"
    "                        the median over the rounds is reported with the spread\n"
    "  --run-time=S          seconds of one decoder's run within a round (0.01); a run repeats\n"
    "                        the load as often as fills it, at least once\n"
    "  --only=TEXT           only the inputs whose name holds TEXT (the render comparison too)\n"
    "  --playback-seconds=S  the headless playback span (3)\n"
    "  --x11-seconds=S       the real program under Xvfb, its About box open (60, or\n"
    "                        ANIMORA_BENCH_X11_SECONDS)\n"
    "  --no-memory           no memory probes\n"
    "  --no-render           no render comparison\n"
    "  --no-tools            no inputs made with ImageMagick and gifsicle\n"
    "  --no-playback         no headless playback\n"
    "  --no-x11              not the real program under Xvfb\n";

// Accepts only the form name=value: "--rounds=9" sets value to "9", while "--rounds" alone and
// "--roundsX=9" fail the test for '=' and leave value untouched. An empty value is accepted, so
// "--only=" clears the filter.
bool TakeOption(const char* arg, const char* name, std::string& value)
{
    const std::size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
    value = arg + n + 1;
    return true;
}

// Reads the arguments in order, so the last of several equal options wins. On false, options may
// already hold some of the changes and should not be used for a run.
bool ParseOptions(int argc, char** argv, BenchOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string value;
        if (TakeOption(argv[i], "--rounds", value)) options.rounds = std::atoi(value.c_str());
        else if (TakeOption(argv[i], "--run-time", value)) options.runTime = std::atof(value.c_str());
        else if (TakeOption(argv[i], "--only", value)) options.only = value;
        else if (TakeOption(argv[i], "--playback-seconds", value)) options.playbackSeconds = std::atof(value.c_str());
        else if (TakeOption(argv[i], "--x11-seconds", value)) options.x11Seconds = std::atof(value.c_str());
        else if (std::strcmp(argv[i], "--no-memory") == 0) options.memory = false;
        else if (std::strcmp(argv[i], "--no-render") == 0) options.render = false;
        else if (std::strcmp(argv[i], "--no-tools") == 0) options.tools = false;
        else if (std::strcmp(argv[i], "--no-playback") == 0) options.playback = false;
        else if (std::strcmp(argv[i], "--no-x11") == 0) options.x11 = false;
        else {
            std::fprintf(stderr, "animora-bench: unknown option %s\n", argv[i]);
            return false;
        }
    }
    // Also catches text that is no number, because atoi and atof turn it into 0: "--rounds=abc"
    // ends here. Trailing text slips through, so "--rounds=9x" means 9.
    return options.rounds > 0 && options.runTime > 0 && options.playbackSeconds > 0 && options.x11Seconds > 0;
}

// The first two fields of /proc/loadavg are the averages over one and five minutes. If the file
// cannot be read, both stay empty and the result is a single space.
std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five;
    in >> one >> five;
    return one + " " + five;
}

// The CPU's model name and how many processors /proc/cpuinfo lists.
std::string Machine()
{
    std::ifstream in("/proc/cpuinfo");
    std::string line, model;
    int processors = 0;
    while (std::getline(in, line)) {
        if (line.rfind("processor", 0) == 0) ++processors;
        // Only the first processor's model is kept. The name starts two characters after the
        // colon, past the blank that follows it; without such a line the result says "unknown
        // CPU".
        if (model.empty() && line.rfind("model name", 0) == 0)
            if (auto colon = line.find(':'); colon != std::string::npos) model = line.substr(colon + 2);
    }
    return (model.empty() ? std::string("unknown CPU") : model) + ", " + std::to_string(processors) + " processors";
}

// Returns a pointer into the caller's vector, valid until that vector changes, or null when no
// input has the name, as happens when --only has filtered it out.
const BenchInput* Named(const std::vector<BenchInput>& inputs, const std::string& name)
{
    for (const BenchInput& in : inputs)
        if (in.name == name) return &in;
    return nullptr;
}

// Shows the line at once and keeps it in the results too. The flush holds its place among the
// progress output, which goes to stderr unbuffered while stdout may be a buffered pipe.
void Note(RunResults& results, const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    results.notes.push_back(line);
}

// The steady clock cannot jump when the system time is adjusted in the middle of a run.
double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<BenchInput> MakeInputs(const BenchOptions& options, RunResults& results)
{
    std::vector<BenchInput> inputs = MakeSyntheticInputs();
    for (BenchInput& in : inputs) Describe(in);
    if (options.tools) {
        const auto start = std::chrono::steady_clock::now();
        std::string note;
        std::vector<BenchInput> made = MakeToolInputs(note);
        if (!note.empty()) Note(results, note);
        if (!made.empty()) std::fprintf(stderr, "inputs made with ImageMagick and gifsicle in %.1f s\n", Since(start));
        for (BenchInput& in : made) inputs.push_back(std::move(in));
    }
    constexpr const char* kCorpusSuite = "peterdn-gif-test-suite";
    if (const auto missing = fixture::Corpus::Missing(kCorpusSuite)) {
        Note(results, "the corpus's animations are left out: " + *missing);
    } else {
        for (BenchInput& in : ReadCorpusAnimations(fixture::Corpus::Suite(kCorpusSuite))) {
            in.name = "peterdn/" + in.name;
            inputs.push_back(std::move(in));
        }
    }
    std::string note;
    for (BenchInput& in : ReadPygifCases(note)) inputs.push_back(std::move(in));
    if (!note.empty()) Note(results, note);
    note.clear();
    for (BenchInput& in : ReadCorpusFiles(note)) inputs.push_back(std::move(in));
    if (!note.empty()) Note(results, note);
    if (!options.only.empty())
        std::erase_if(inputs, [&](const BenchInput& in) { return in.name.find(options.only) == std::string::npos; });
    if (const int left = MarkJudgedCorpus(inputs))
        Note(results, std::to_string(left) + " of the corpus's files are not judged against the fastest peers: damaged files "
                                             "that the window, giflib, Wuffs or libnsgif does not read whole");
    return inputs;
}

// Everything between CoInitialize and CoUninitialize: the windows and their pictures are
// gone before COM is.
bool RunSuite(const BenchOptions& options)
{
    RunResults results;
    results.inputs = MakeInputs(options, results);
    for (const Peer& peer : Peers()) results.peerNames.push_back(peer.name);
    for (const std::string& line : PeersLeftOut()) Note(results, line);
    if (!PixbufAvailable()) Note(results, "gdk-pixbuf is not built in or has no GIF loader: left out");

    // The standing window is as large as the screen, so it shows the whole of any picture
    // that fits there, as a program showing that picture would; and hidden, as a dialog is
    // while its WM_INITDIALOG loads the picture, so that the time is the load's and not the
    // composing of a visible window on every resize (FreshWindowLoad's top-level is the same).
    PictureWindow loadWindow(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), false);
    FreshWindowLoad fresh;
    PictureWindow renderWindow(0, 400);
    if (!loadWindow.Ready() || !fresh.Ready() || !renderWindow.Ready()) {
        std::fprintf(stderr, "animora-bench: cannot make the windows\n");
        return false;
    }

    auto start = std::chrono::steady_clock::now();
    std::fprintf(stderr, "load, %zu inputs: ", results.inputs.size());
    for (const BenchInput& in : results.inputs) {
        RunLoadBenchmarks(in, loadWindow, fresh, options, results.timings);
        std::fputc('.', stderr);
    }
    std::fprintf(stderr, " %.1f s\n", Since(start));

    if (options.render) {
        start = std::chrono::steady_clock::now();
        std::fprintf(stderr, "render: ");
        for (const char* name : {"photo", "interlaced", "im/photo-pan", "im/still-1920x1080", "banner", "screencast",
                                 "gifsicle/screencast-O3"})
            if (const BenchInput* in = Named(results.inputs, name)) {
                results.renderRuns.push_back(RunRenderBenchmarks(*in, renderWindow, options, results.timings));
                std::fputc('.', stderr);
            }
        RunRenderCallCost(options, results.timings);
        results.renderCalls = true;
        std::fprintf(stderr, " %.1f s\n", Since(start));
    }

    if (options.memory) {
        start = std::chrono::steady_clock::now();
        std::fprintf(stderr, "memory probes: ");
        for (const BenchInput& in : results.inputs) {
            results.memory[in.name][kOurs] = ProbeMemory(in, kOurs);
            // The many small and unlisted files are probed for our own limit only.
            if (in.kind == InputKind::Tiny || !in.listed) continue;
            for (const std::string& peer : results.peerNames) results.memory[in.name][peer] = ProbeMemory(in, peer);
            std::fputc('.', stderr);
        }
        std::fprintf(stderr, " %.1f s\n", Since(start));
    }

    if (options.playback) {
        const BenchInput* banner = Named(results.inputs, "banner");
        const BenchInput small1 = MakeSmallAnimation(35, 38, 5, 10, 104);
        const BenchInput small2 = MakeSmallAnimation(40, 15, 7, 10, 105);
        if (banner) {
            std::fprintf(stderr, "playback: %.1f s\n", options.playbackSeconds);
            results.playback = RunPlayback({banner, &small1, &small2}, options.playbackSeconds);
        }
    }

    if (options.x11) {
        std::fprintf(stderr, "the program under X: %.1f s\n", options.x11Seconds);
        results.programUnderX = RunProgramUnderX(options.x11Seconds);
    }

    return PrintSummary(results);
}

}  // namespace

int main(int argc, char** argv)
{
    KeepAllocationsOnTheHeap();
    // Looked for ahead of the real parsing, so help is shown even next to an unknown option. It
    // goes to stdout with exit code 0, while a usage error goes to stderr with 2.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    // Every window of this process is measured on the headless display, whatever DISPLAY it
    // has; the real program gets the X server of its own run.
    ::setenv("ANIMORA_DISPLAY", "headless", 1);
    BenchOptions options;
    // Read before the command line, so --x11-seconds overrides it. An empty variable is ignored;
    // one that holds no number becomes 0, which ParseOptions refuses unless the option replaces
    // it.
    if (const char* seconds = std::getenv("ANIMORA_BENCH_X11_SECONDS"); seconds && *seconds)
        options.x11Seconds = std::atof(seconds);
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // The load average is taken before the work starts, so it tells how busy the machine already
    // was and not what the benchmark adds.
    std::printf("animora-bench on %s; load average %s at the start\n"
                "(%d rounds; in each, every decoder runs once for >= %.3f s on the same bytes, one after the\n"
                "other; medians over the rounds, ratios taken round by round)\n",
                Machine().c_str(), LoadAverage().c_str(), options.rounds, options.runTime);
    std::fflush(stdout);

    CoInitialize(nullptr);
    const bool whole = RunSuite(options);
    CoUninitialize();
    return whole ? 0 : 1;
}
