#include "bench/TargetRules.h"

#include "bench/Statistics.h"

#include <algorithm>

namespace bench {

double LoadTargetVsGiflib(InputKind kind)
{
    switch (kind) {
    case InputKind::PhotoLike: return 2.5;
    case InputKind::ScreencastLike: return 4.0;
    case InputKind::Tiny: return 1.5;
    case InputKind::Other: return 0;
    }
    return 0;
}

double PeakHeapLimit(const BenchInput& in)
{
    const double screenPixels = static_cast<double>(in.screenWidth) * static_cast<double>(in.screenHeight);
    return static_cast<double>(in.framePixels) + static_cast<double>(in.localTableBytes) + 4 * screenPixels +
           64.0 * in.frames + 64 * 1024;
}

CorpusClass ClassOf(std::size_t bytes, std::int64_t framePixels)
{
    if (bytes < kTinyBytes) return CorpusClass::Tiny;
    // Every frame's pixels count: a pixel that a frame leaves to the ones before costs nothing.
    if (framePixels > 0 && static_cast<double>(bytes) >= kPhotoBytesPerPixel * static_cast<double>(framePixels))
        return CorpusClass::PhotoLike;
    return CorpusClass::Flat;
}

double LoadTargetVsWuffs(CorpusClass judged)
{
    switch (judged) {
    case CorpusClass::PhotoLike: return 1.5;
    case CorpusClass::Flat: return 1.5;
    case CorpusClass::Tiny: return 1.0;
    }
    return 0;
}

bool RenderJudged(std::int64_t framePixels, int frames)
{
    // The first test keeps zero frames out of the division. Frames of 320 x 240 (76800) are
    // judged, 300 x 200 (60000) are not.
    return frames > 0 && static_cast<double>(framePixels) / frames >= kRenderMinFramePixels;
}

std::pair<double, std::string> Tally::Lowest() const
{
    // An empty tally gives 0 and no name; Any() tells that from a real 0.
    if (values.empty()) return {0, {}};
    return *std::min_element(values.begin(), values.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::pair<double, std::string> Tally::Highest() const
{
    if (values.empty()) return {0, {}};
    return *std::max_element(values.begin(), values.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
}

double Tally::Median() const
{
    std::vector<double> plain;
    for (const auto& v : values) plain.push_back(v.first);
    // Qualified because the member Median hides the free function.
    return bench::Median(std::move(plain));
}

}  // namespace bench
