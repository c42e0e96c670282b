/*
 * Times drawing an animation's frames through IPicture::Render against plain loops and a memory
 * copy of the same extent. The input is loaded into a window for Render and decoded separately
 * into a LoopScene for the loops, whose frame sizes also set the lengths of the copies. Each way
 * becomes a Contender whose iteration covers the whole animation, and RunRounds times them in
 * turn. The draws borrow pictures from the window, so the image is released only after the rounds.
 * A separate measurement draws one small frame per iteration, with a window for each size.
 */
#include "bench/RenderBenchmarks.h"

#include "bench/FrameStreams.h"
#include "bench/LookupLoops.h"
#include "bench/Rounds.h"

#include "platform/codecs/GifDecoder.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

namespace bench {

std::string RenderBenchmarkName(const BenchInput& input) { return "render/" + input.name + "/Render"; }
std::string LoopBenchmarkName(const BenchInput& input, const std::string& loop)
{
    return "render/" + input.name + "/" + loop;
}
std::string CopyBenchmarkName(const BenchInput& input) { return "render/" + input.name + "/memcpy"; }

namespace {

// The arguments of one Render call, gathered beforehand so that the timed code does not query the
// picture. The pointer is borrowed without AddRef, so a FrameDraw must not be used after the
// window releases its image.
struct FrameDraw {
    IPicture* picture;
    LONG left, top, width, height;
    OLE_XSIZE_HIMETRIC himetricWidth;
    OLE_YSIZE_HIMETRIC himetricHeight;
};

std::vector<FrameDraw> DrawsOf(const CAnimoraWnd& w)
{
    std::vector<FrameDraw> draws;
    for (const FrameEntry& e : w.frames) {
        FrameDraw d{e.picture, e.left, e.top, e.width, e.height, 0, 0};
        e.picture->get_Width(&d.himetricWidth);
        e.picture->get_Height(&d.himetricHeight);
        draws.push_back(d);
    }
    // A still picture has no frame entries, so it becomes one draw at the origin, sized by the
    // surface bitmap. If there is no bitmap to ask, the size stays 0 by 0.
    if (w.frames.empty() && w.singlePicture) {
        FrameDraw d{w.singlePicture, 0, 0, 0, 0, 0, 0};
        w.singlePicture->get_Width(&d.himetricWidth);
        w.singlePicture->get_Height(&d.himetricHeight);
        BITMAP info{};
        if (w.surfaceBitmap && GetObjectA(w.surfaceBitmap, sizeof info, &info)) d.width = info.bmWidth, d.height = info.bmHeight;
        draws.push_back(d);
    }
    return draws;
}

// The animation thread's call: the whole picture, upright, into the frame's rectangle.
bool Draw(const FrameDraw& d, HDC dc)
{
    // HIMETRIC y runs upwards, so the source starts at the full height and extends by minus that
    // height. For a picture 2540 units high that is from 2540 down to 0, which keeps it upright.
    return d.picture->Render(dc, d.left, d.top, d.width, d.height, 0, d.himetricHeight, d.himetricWidth,
                             -d.himetricHeight, nullptr) == S_OK;
}

// One frame as the plain loops see it: its indices cut to the screen, its palette padded to
// 256 entries (so any index is a valid lookup), and where it goes.
struct LoopFrame {
    std::vector<std::uint8_t> indices;
    std::vector<std::uint8_t> transparentIndices;  // the same with 40 % of the pixels clear
    std::array<std::uint32_t, 256> palette{};
    std::array<std::uint32_t, 256> mask{};
    std::array<std::uint32_t, 256> opaqueMask{};
    int left = 0, top = 0, width = 0, height = 0;
};

struct LoopScene {
    std::vector<LoopFrame> frames;
    std::vector<std::uint32_t> surface;
    int stride = 0;
    bool transparent = false;
};

std::unique_ptr<LoopScene> MakeLoopScene(const BenchInput& input)
{
    auto scene = std::make_unique<LoopScene>();
    scene->stride = std::max(1, input.screenWidth);
    scene->surface.assign(static_cast<std::size_t>(scene->stride) * std::max(1, input.screenHeight), 0x00808080u);
    // The fixed seed clears the same pixels on every run, so times from different runs are for the
    // same work.
    std::minstd_rand random(40);
    for (const FrameStream& stream : ExtractFrameStreams(input.bytes)) {
        plat::codecs::IndexedImage image;
        if (!plat::codecs::DecodeGif(stream.bytes, image)) continue;
        // Noted before the frame is cut to the screen, so a frame that is then skipped still marks
        // the scene as transparent.
        if (image.transparentIndex >= 0) scene->transparent = true;
        LoopFrame f;
        // With a screen 100 wide, a frame at left 90 and 30 wide is cut to 10. One at left 120 is
        // clamped to 100, has no width left and is skipped.
        f.left = std::clamp(stream.left, 0, input.screenWidth);
        f.top = std::clamp(stream.top, 0, input.screenHeight);
        f.width = std::min(image.width, input.screenWidth - f.left);
        f.height = std::min(image.height, input.screenHeight - f.top);
        if (f.width <= 0 || f.height <= 0) continue;
        for (int y = 0; y < f.height; ++y) {
            // Rows are stepped by the image's own width, while only the cut width is copied, so
            // the stored indices are packed without gaps.
            const std::uint8_t* row = image.indices.data() + static_cast<std::size_t>(y) * image.width;
            f.indices.insert(f.indices.end(), row, row + f.width);
        }
        std::copy_n(image.palette.begin(), std::min<std::size_t>(image.palette.size(), 256), f.palette.begin());
        f.opaqueMask.fill(~0u);
        // The clear colour: one the frame names, or the last entry.
        const int clear = image.transparentIndex >= 0 ? image.transparentIndex : 255;
        f.mask.fill(~0u);
        f.mask[static_cast<std::size_t>(clear)] = 0;
        // Pixels that already had the clear index keep it, so the share of clear pixels can be
        // above the 40 % set here.
        f.transparentIndices = f.indices;
        for (std::uint8_t& i : f.transparentIndices)
            if (random() % 10 < 4) i = static_cast<std::uint8_t>(clear);
        scene->frames.push_back(std::move(f));
    }
    return scene;
}

// Buffers for the memory-speed copy: each several times the last-level cache, so a copy
// that walks on through them finds its bytes in memory, not in a cache. Both start on a page,
// and every copy reads and writes at the same offset in each: with the two a few bytes out of
// step, as heap blocks fall, glibc's memcpy runs at a third of its speed on pieces under a
// megabyte, which says nothing about the memory.
class CopyArena {
public:
    explicit CopyArena(std::size_t largestPiece)
    {
        // sysconf may give 0 or -1 when the size is unknown, and then the 64 MiB floor holds. A 32
        // MiB cache gives 128 MiB.
        const long cache = sysconf(_SC_LEVEL3_CACHE_SIZE);
        std::size_t bytes = std::max<std::size_t>({std::size_t{64} << 20, cache > 0 ? 4 * static_cast<std::size_t>(cache) : 0,
                                                   2 * largestPiece * sizeof(std::uint32_t)});
        // Rounded up to whole pages, as aligned_alloc wants a multiple of the alignment: 4097
        // bytes become 8192.
        bytes = (bytes + kPage - 1) / kPage * kPage;
        pixels = bytes / sizeof(std::uint32_t);
        source.reset(static_cast<std::uint32_t*>(std::aligned_alloc(kPage, bytes)));
        target.reset(static_cast<std::uint32_t*>(std::aligned_alloc(kPage, bytes)));
        if (source && target) {
            // Writing both buffers here takes the first-touch page faults before any copy is
            // timed.
            std::fill_n(source.get(), pixels, 0x00336699u);
            std::fill_n(target.get(), pixels, 0u);
        }
    }
    bool Ready() const { return source && target; }
    void Copy(std::size_t n)
    {
        // A piece that would run past the end starts again at 0. In 16777216 pixels, 54 pieces of
        // 307200 fit, and the 55th wraps. The constructor's largest piece must cover each n, since
        // a longer one could overrun even from 0.
        if (at + n > pixels) at = 0;
        std::memcpy(target.get() + at, source.get() + at, n * sizeof(std::uint32_t));
        at += n;
    }

private:
    static constexpr std::size_t kPage = 4096;
    // Memory from aligned_alloc has to go back through free; the default deleter would call
    // delete[].
    struct Free {
        void operator()(std::uint32_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint32_t[], Free> source, target;
    std::size_t pixels = 0;
    std::size_t at = 0;
};

}  // namespace

RenderRun RunRenderBenchmarks(const BenchInput& input, PictureWindow& window, const BenchOptions& options,
                              Timings& timings)
{
    // The result keeps a pointer to the input, so the caller's input has to outlive it.
    RenderRun run{&input, false};
    if (!window.Load(input.bytes) || !window.Holds(input.frames)) {
        timings.Record(RenderBenchmarkName(input), {{}, "the picture did not load"});
        return run;
    }
    CAnimoraWnd& w = window.Window();
    const std::vector<FrameDraw> draws = DrawsOf(w);
    const std::unique_ptr<LoopScene> scene = MakeLoopScene(input);
    run.transparent = scene->transparent;

    std::vector<std::size_t> pieces;
    for (const LoopFrame& f : scene->frames) pieces.push_back(static_cast<std::size_t>(f.width) * f.height);
    // With no frames there is no maximum to read, and 1 stands in so the arena can still be built.
    const std::size_t largest = pieces.empty() ? 1 : *std::max_element(pieces.begin(), pieces.end());
    CopyArena arena(largest);

    std::vector<Contender> contenders;
    // The lambdas refer to locals of this function, which is sound because RunRounds finishes with
    // them before the return.
    contenders.push_back({RenderBenchmarkName(input),
                          [&] {
                              for (const FrameDraw& d : draws)
                                  if (!Draw(d, w.surfaceDc)) return false;
                              // Nothing to draw counts as a failure, or an empty loop would be
                              // recorded as a very fast Render.
                              return !draws.empty();
                          },
                          "Render failed"});
    for (const NamedLoop& loop : LookupLoops())
        contenders.push_back({LoopBenchmarkName(input, loop.name),
                              [&scene, &loop] {
                                  // A transparent loop gets the thinned indices with the mask that
                                  // is 0 at the clear index, an opaque one the original indices
                                  // with a mask of all ones. The target is counted in pixels: top
                                  // 3 and left 5 at stride 100 start at pixel 305.
                                  for (const LoopFrame& f : scene->frames)
                                      loop.loop(loop.transparent ? f.transparentIndices.data() : f.indices.data(), f.width,
                                                f.height, f.palette.data(),
                                                loop.transparent ? f.mask.data() : f.opaqueMask.data(),
                                                scene->surface.data() + static_cast<std::size_t>(f.top) * scene->stride + f.left,
                                                scene->stride);
                                  return true;
                              },
                              ""});
    // If either buffer could not be allocated, the copy is left out and the other contenders still
    // run.
    if (arena.Ready())
        contenders.push_back({CopyBenchmarkName(input),
                              [&] {
                                  for (std::size_t n : pieces) arena.Copy(n);
                                  return true;
                              },
                              ""});
    RunRounds(contenders, options, timings);
    w.ReleaseImage();
    return run;
}

std::vector<int> RenderCallSides() { return {1, 4, 8, 16, 30, 64}; }

std::string RenderCallName(int side) { return "render-call/" + std::to_string(side) + "x" + std::to_string(side); }

void RunRenderCallCost(const BenchOptions& options, Timings& timings)
{
    // Every window stays loaded through the rounds, because its picture and surface are used by
    // the draws. Windows and draws are added together, so index k means the same size in both.
    std::vector<std::unique_ptr<PictureWindow>> windows;
    std::vector<FrameDraw> draws;
    std::vector<Contender> contenders;
    for (int side : RenderCallSides()) {
        auto window = std::make_unique<PictureWindow>(0, 0, 100, 100);
        const BenchInput input = MakeSmallAnimation(side, side, 2, 10, static_cast<std::uint32_t>(side));
        if (!window->Ready() || !window->Load(input.bytes) || window->Window().frames.empty()) {
            timings.Record(RenderCallName(side), {{}, "the picture did not load"});
            continue;
        }
        draws.push_back(DrawsOf(window->Window()).front());
        windows.push_back(std::move(window));
    }
    for (std::size_t k = 0; k < draws.size(); ++k) {
        // The side comes from the draw, not from the list of sides, because a size that failed to
        // load shifts the indices: without 4, the second draw is 8.
        const int side = draws[k].width;
        contenders.push_back({RenderCallName(side),
                              [&draws, k, dc = windows[k]->Window().surfaceDc] { return Draw(draws[k], dc); },
                              "Render failed"});
    }
    RunRounds(contenders, options, timings);
    for (auto& window : windows) window->Window().ReleaseImage();
}

}  // namespace bench
