// The targets' numbers and the arithmetic that judges them, apart from the printing so that
// both can be checked.
#pragma once

#include "bench/BenchInput.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Load, giflib's DGifSlurp time over ours, by the kind of input; 0 for a kind not judged.
// The tiny files are judged on the median over their class, every other kind input by input.
double LoadTargetVsGiflib(InputKind kind);

// Peak heap growth allowed during a load, beyond the platform's own window image: one byte
// for every frame pixel, the file's local colour tables, four bytes for every pixel of the
// logical screen (the surface), 64 bytes a frame and 64 KiB.
double PeakHeapLimit(const BenchInput& input);

// The class a file of the corpus is judged in: tiny under kTinyBytes, else photo-like from
// kPhotoBytesPerPixel compressed bytes a frame pixel, else flat.
CorpusClass ClassOf(std::size_t bytes, std::int64_t framePixels);

// Load against the fastest peers on the corpus's real files: every file at least as fast as
// Wuffs into an indexed canvas, and the class medians at least these.
double LoadTargetVsWuffs(CorpusClass judged);
inline constexpr double kTinyVsNsgif = 1.0;
inline constexpr double kBareVsWuffs = 1.5;

// Memory against stb_image is judged where frame storage decides, not the one 32-bit surface.
inline constexpr int kMemoryVsStbMinFrames = 8;
inline constexpr double kMemoryVsStb = 1.0 / 3.0;

// Render against the best plain lookup loop, on inputs whose frames average 64 K pixels or
// more, and the fixed cost of one call.
inline constexpr double kRenderVsLoop = 1.1;
inline constexpr double kRenderMinFramePixels = 65536;
inline constexpr double kRenderCallNs = 200;
bool RenderJudged(std::int64_t framePixels, int frames);

// Playback and the program under X.
inline constexpr double kCpuPercent = 0.5;
inline constexpr double kPeriodErrorMs = 1.0;
inline constexpr double kStopMs = 2.0;
inline constexpr double kSentVsChanged = 1.5;

// Figures of one target, input by input, with the worst and the median over them.
class Tally {
public:
    void Add(double value, std::string where) { values.emplace_back(value, std::move(where)); }
    bool Any() const { return !values.empty(); }
    std::size_t Count() const { return values.size(); }
    // The smallest figure and its input, where a larger one is better (a speed-up); the
    // largest, where a smaller one is (memory, time).
    std::pair<double, std::string> Lowest() const;
    std::pair<double, std::string> Highest() const;
    double Median() const;

private:
    std::vector<std::pair<double, std::string>> values;
};

}  // namespace bench
