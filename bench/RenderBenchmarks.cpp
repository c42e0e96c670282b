#include "bench/RenderBenchmarks.h"

#include "bench/FrameStreams.h"
#include "bench/LoadBenchmarks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace bench {

std::string RenderBenchmarkName(const BenchInput& input) { return "render/" + input.name + "/Render"; }
std::string CopyBenchmarkName(const BenchInput& input) { return "render/" + input.name + "/memcpy"; }

namespace {

struct FrameDraw {
    IPicture* picture;
    LONG left, top, width, height;
    OLE_XSIZE_HIMETRIC himetricWidth;
    OLE_YSIZE_HIMETRIC himetricHeight;
};

void RenderFrames(benchmark::State& state, const BenchInput& input, PictureWindow& window)
{
    if (!window.Load(input.bytes) || window.Window().frames.empty()) {
        state.SkipWithError("the animation did not load");
        return;
    }
    CAnimoraWnd& w = window.Window();
    std::vector<FrameDraw> draws;
    for (const FrameEntry& e : w.frames) {
        FrameDraw d{e.picture, e.left, e.top, e.width, e.height, 0, 0};
        e.picture->get_Width(&d.himetricWidth);
        e.picture->get_Height(&d.himetricHeight);
        draws.push_back(d);
    }
    for (auto _ : state) {
        for (const FrameDraw& d : draws) {
            // The animation thread's call: the whole picture, upright, into the frame's rectangle.
            if (d.picture->Render(w.surfaceDc, d.left, d.top, d.width, d.height, 0, d.himetricHeight, d.himetricWidth,
                                  -d.himetricHeight, nullptr) != S_OK) {
                state.SkipWithError("Render failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * input.framePixels);
    w.ReleaseImage();
}

void CopyPixels(benchmark::State& state, const BenchInput& input)
{
    // The same number of pixels in the same pieces, each copied from its own place in a
    // frame-sized source into a screen-sized destination.
    std::vector<std::size_t> pieces;
    std::size_t largest = 0;
    for (const FrameStream& frame : ExtractFrameStreams(input.bytes)) {
        pieces.push_back(static_cast<std::size_t>(frame.width) * frame.height);
        largest = std::max(largest, pieces.back());
    }
    std::vector<std::uint32_t> source(largest, 0x00336699u);
    std::vector<std::uint32_t> target(static_cast<std::size_t>(input.screenWidth) * input.screenHeight + largest);
    for (auto _ : state) {
        for (std::size_t n : pieces) std::memcpy(target.data(), source.data(), n * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * input.framePixels);
}

}  // namespace

void RegisterRenderBenchmarks(const BenchInput& input, PictureWindow& window, const BenchOptions& options)
{
    const BenchInput* in = &input;
    ApplyOptions(benchmark::RegisterBenchmark(RenderBenchmarkName(input).c_str(),
                                              [in, &window](benchmark::State& s) { RenderFrames(s, *in, window); }),
                 options);
    ApplyOptions(
        benchmark::RegisterBenchmark(CopyBenchmarkName(input).c_str(), [in](benchmark::State& s) { CopyPixels(s, *in); }),
        options);
}

}  // namespace bench
