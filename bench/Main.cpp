// animora-bench: how fast the picture window loads, renders and plays, against other GIF
// decoders on the same bytes, with one line per target saying whether it is met.
//
//     animora-bench [--min-time=S] [--repetitions=N] [--playback-seconds=S]
//                   [--x11-seconds=S] [--no-memory] [--no-playback] [--no-x11]
//                   [Google Benchmark flags]
//
// ANIMORA_BENCH_X11_SECONDS, when set, is the default of --x11-seconds (60 otherwise): a
// shorter span for a quick look.
//
// The exit code is non-zero only when the run itself is broken (one of our measurements
// could not be taken); a missed target is reported, not failed.
#include "bench/BenchInput.h"
#include "bench/BenchOptions.h"
#include "bench/FrameStreams.h"
#include "bench/LoadBenchmarks.h"
#include "bench/MemoryProbe.h"
#include "bench/Peer.h"
#include "bench/Playback.h"
#include "bench/ProgramUnderX.h"
#include "bench/RenderBenchmarks.h"
#include "bench/Summary.h"
#include "bench/Timings.h"
#include "tests/support/Corpus.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace bench;

const char* const kUsage =
    "usage: animora-bench [--min-time=S] [--repetitions=N] [--playback-seconds=S]\n"
    "                     [--x11-seconds=S] [--no-memory] [--no-playback] [--no-x11]\n"
    "                     [Google Benchmark flags]\n"
    "(ANIMORA_BENCH_X11_SECONDS sets the default of --x11-seconds, 60)\n";

bool TakeOption(const char* arg, const char* name, std::string& value)
{
    const std::size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
    value = arg + n + 1;
    return true;
}

// Our own options are taken out; what is left goes to Google Benchmark.
bool ParseOptions(int& argc, char** argv, BenchOptions& options)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string value;
        if (TakeOption(argv[i], "--min-time", value)) options.minTime = std::atof(value.c_str());
        else if (TakeOption(argv[i], "--repetitions", value)) options.repetitions = std::atoi(value.c_str());
        else if (TakeOption(argv[i], "--playback-seconds", value)) options.playbackSeconds = std::atof(value.c_str());
        else if (TakeOption(argv[i], "--x11-seconds", value)) options.x11Seconds = std::atof(value.c_str());
        else if (std::strcmp(argv[i], "--no-x11") == 0) options.x11 = false;
        else if (std::strcmp(argv[i], "--no-memory") == 0) options.memory = false;
        else if (std::strcmp(argv[i], "--no-playback") == 0) options.playback = false;
        else argv[kept++] = argv[i];
    }
    argc = kept;
    return options.minTime > 0 && options.repetitions > 0 && options.playbackSeconds > 0 && options.x11Seconds > 0;
}

std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five;
    in >> one >> five;
    return one + " " + five;
}

const BenchInput* Named(const std::vector<BenchInput>& inputs, const std::string& name)
{
    for (const BenchInput& in : inputs)
        if (in.name == name) return &in;
    return nullptr;
}

// Everything between CoInitialize and CoUninitialize: the windows and their pictures are
// gone before COM is.
bool RunSuite(const BenchOptions& options)
{
    RunResults results;
    const auto madeAt = std::chrono::steady_clock::now();
    results.inputs = MakeSyntheticInputs();
    for (BenchInput& in : results.inputs) Describe(in);
    constexpr const char* kCorpusSuite = "peterdn-gif-test-suite";
    if (const auto missing = fixture::Corpus::Missing(kCorpusSuite)) {
        std::printf("the corpus's animations are left out: %s\n", missing->c_str());
    } else {
        for (BenchInput& in : ReadCorpusAnimations(fixture::Corpus::Suite(kCorpusSuite))) {
            in.name = "peterdn/" + in.name;
            results.inputs.push_back(std::move(in));
        }
    }
    std::fprintf(stderr, "inputs made in %.2f s\n",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - madeAt).count());
    for (const Peer& peer : Peers()) results.peerNames.push_back(peer.name);
    if (!PixbufAvailable()) std::printf("gdk-pixbuf is not built in or has no GIF loader: left out\n");

    PictureWindow loadWindow(0, 0);
    PictureWindow renderWindow(0, 400);
    if (!loadWindow.Ready() || !renderWindow.Ready()) {
        std::fprintf(stderr, "animora-bench: cannot make the windows\n");
        return false;
    }
    RegisterLoadBenchmarks(results.inputs, loadWindow, options);
    for (const char* name : {"photo", "banner", "screencast"})
        if (const BenchInput* in = Named(results.inputs, name)) {
            RegisterRenderBenchmarks(*in, renderWindow, options);
            results.renderInputs.push_back(in);
        }

    Timings timings;
    std::fprintf(stderr, "benchmarks: ");
    benchmark::RunSpecifiedBenchmarks(&timings);
    std::fprintf(stderr, " %zu done\n", timings.Count());
    results.timings = &timings;

    if (options.memory) {
        std::fprintf(stderr, "memory probes: ");
        for (const BenchInput& in : results.inputs) {
            results.memory[in.name][kOurs] = ProbeMemory(in, kOurs);
            for (const std::string& peer : results.peerNames) results.memory[in.name][peer] = ProbeMemory(in, peer);
            std::fputc('.', stderr);
        }
        std::fprintf(stderr, " done\n");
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
    if (argc >= 2 && std::strcmp(argv[1], kMemoryProbeFlag) == 0) return RunMemoryProbe(argc, argv);

    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    // Every window of this process is measured on the headless display, whatever DISPLAY it
    // has; the real program gets the X server of its own run.
    ::setenv("ANIMORA_DISPLAY", "headless", 1);
    BenchOptions options;
    if (const char* seconds = std::getenv("ANIMORA_BENCH_X11_SECONDS"); seconds && *seconds)
        options.x11Seconds = std::atof(seconds);
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

    std::printf("animora-bench: %u hardware threads, load average %s at the start (other work on the machine\n"
                "makes every figure noisier; each benchmark keeps its best of %d repetitions of >= %.2f s)\n",
                std::thread::hardware_concurrency(), LoadAverage().c_str(), options.repetitions, options.minTime);
    std::fflush(stdout);

    CoInitialize(nullptr);
    const bool whole = RunSuite(options);
    CoUninitialize();
    return whole ? 0 : 1;
}
