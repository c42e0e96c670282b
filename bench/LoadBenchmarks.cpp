#include "bench/LoadBenchmarks.h"

#include "bench/FrameStreams.h"
#include "bench/Peer.h"
#include "bench/Timings.h"

#include "platform/codecs/GifDecoder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace bench {

std::string LoadBenchmarkName(const BenchInput& input, const std::string& decoder)
{
    return "load/" + input.name + "/" + decoder;
}

void ApplyOptions(benchmark::internal::Benchmark* benchmark, const BenchOptions& options)
{
    benchmark->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->MinTime(options.minTime)
        ->Repetitions(options.repetitions)
        ->ComputeStatistics("min", BestOf)
        ->ReportAggregatesOnly(true);
}

namespace {

void Count(benchmark::State& state, const BenchInput& input)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(input.bytes.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * input.framePixels);
}

void LoadIntoWindow(benchmark::State& state, const BenchInput& input, PictureWindow& window)
{
    // The caller's block is made once: filling it is the caller's work, not the load's. Each
    // load begins by releasing what the previous one decoded, as the peers free theirs.
    SourceBlock block(input.bytes);
    for (auto _ : state) {
        if (!window.Window().LoadFromMemory(block.Handle(), block.Size())) {
            state.SkipWithError("LoadFromMemory failed");
            break;
        }
    }
    if (!state.error_occurred() && static_cast<int>(window.Window().frames.size()) != input.frames)
        state.SkipWithError("the frame list lacks frames");
    window.Window().ReleaseImage();
    Count(state, input);
}

void DecodeStreams(benchmark::State& state, const BenchInput& input, const std::vector<FrameStream>& streams)
{
    for (auto _ : state) {
        for (const FrameStream& stream : streams) {
            plat::codecs::IndexedImage image;
            if (!plat::codecs::DecodeGif(stream.bytes, image)) {
                state.SkipWithError("DecodeGif failed");
                return;
            }
            benchmark::DoNotOptimize(image.indices.data());
        }
    }
    Count(state, input);
}

void DecodeWithPeer(benchmark::State& state, const BenchInput& input, const Peer& peer)
{
    for (auto _ : state) {
        PeerDecode decoded = peer.decode(input.bytes, input.frames);
        if (!decoded.ok) {
            state.SkipWithError((peer.name + " could not decode the file").c_str());
            break;
        }
        benchmark::DoNotOptimize(decoded.keep.get());
    }
    Count(state, input);
}

}  // namespace

void RegisterLoadBenchmarks(const std::vector<BenchInput>& inputs, PictureWindow& window, const BenchOptions& options)
{
    static const std::vector<Peer> peers = Peers();
    for (const BenchInput& input : inputs) {
        const BenchInput* in = &input;
        ApplyOptions(benchmark::RegisterBenchmark(LoadBenchmarkName(input, kOurs).c_str(),
                                                  [in, &window](benchmark::State& s) { LoadIntoWindow(s, *in, window); }),
                     options);
        auto streams = std::make_shared<std::vector<FrameStream>>(ExtractFrameStreams(input.bytes));
        ApplyOptions(benchmark::RegisterBenchmark(LoadBenchmarkName(input, kBare).c_str(),
                                                  [in, streams](benchmark::State& s) { DecodeStreams(s, *in, *streams); }),
                     options);
        for (const Peer& peer : peers) {
            const Peer* p = &peer;
            ApplyOptions(benchmark::RegisterBenchmark(LoadBenchmarkName(input, peer.name).c_str(),
                                                      [in, p](benchmark::State& s) { DecodeWithPeer(s, *in, *p); }),
                         options);
        }
    }
}

}  // namespace bench
