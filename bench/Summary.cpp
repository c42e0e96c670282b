#include "bench/Summary.h"

#include "bench/LoadBenchmarks.h"
#include "bench/LookupLoops.h"
#include "bench/Peer.h"
#include "bench/Statistics.h"
#include "bench/TargetRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace bench {
namespace {

// A pixel of a depth-24 screen travels as 32 bits in the image requests.
constexpr double kBytesPerPixel = 4;

// The format must take exactly one double. Text beyond 95 characters is cut off, so long labels
// have to be appended outside the call.
std::string Format(const char* format, double value)
{
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The unit changes only at ten of the next one, which keeps small sizes exact: 10239 prints as
// "10239 B" and 10240 as "10.0 KiB".
std::string Bytes(double bytes)
{
    // Differences of heap readings can fall below zero. The sign is put in front and the size
    // formatted as usual, since a negative number would otherwise pass the first test below and
    // always print in bytes.
    if (bytes < 0) return std::string("-").append(Bytes(-bytes));
    if (bytes < 10 * 1024) return Format("%.0f B", bytes);
    if (bytes < 10 * 1024 * 1024) return Format("%.1f KiB", bytes / 1024);
    return Format("%.1f MiB", bytes / (1024 * 1024));
}

// Takes nanoseconds and, like the sizes, keeps whole small units up to ten thousand: 9999 gives
// "9999 ns", 10000 gives "10.0 us" and 1e7 gives "10.00 ms".
std::string Time(double ns)
{
    if (ns < 1e4) return Format("%.0f ns", ns);
    if (ns < 1e7) return Format("%.1f us", ns / 1e3);
    return Format("%.2f ms", ns / 1e6);
}

// The rounds' smallest and largest time against their median.
std::string SpreadText(const Spread& s)
{
    // Both ends are divided by the median, so a zero median has no percentage to show. With a low
    // of 90, a median of 100 and a high of 125 the text is "-10..+25%".
    if (s.median <= 0) return "";
    char text[48];
    std::snprintf(text, sizeof text, "%+.0f..%+.0f%%", 100 * (s.low / s.median - 1), 100 * (s.high / s.median - 1));
    return text;
}

// The names are printed in the inputs table and also built into the target labels. A value outside
// the four kinds gives an empty name.
const char* KindName(InputKind kind)
{
    switch (kind) {
    case InputKind::PhotoLike: return "photo";
    case InputKind::ScreencastLike: return "screencast";
    case InputKind::Tiny: return "tiny";
    case InputKind::Other: return "other";
    }
    return "";
}

void Target(const std::string& what, bool measured, bool met, const std::string& figure)
{
    std::printf("  %-84s %-12s %s\n", what.c_str(), measured ? (met ? "met" : "not met") : "not measured",
                figure.c_str());
}

class Printer {
public:
    explicit Printer(const RunResults& r) : r(r) {}

    bool Print()
    {
        Inputs();
        Load();
        TinyLoad();
        CorpusClasses();
        Memory();
        Render();
        RenderCalls();
        Playback();
        ProgramUnderX();
        Targets();
        if (!r.notes.empty()) {
            std::printf("\nLeft out of this run:\n");
            for (const std::string& n : r.notes) std::printf("  %s\n", n.c_str());
        }
        if (!problems.empty()) {
            std::printf("\nBroken run:\n");
            for (const std::string& p : problems) std::printf("  %s\n", p.c_str());
        }
        return problems.empty();
    }

private:
    void Problem(const std::string& what) { problems.push_back(what); }

    // Our three ways of loading come first, then the peers in the order the run lists them. Both
    // load tables use these names as keys into the timings.
    std::vector<std::string> LoadRows() const
    {
        std::vector<std::string> rows{kOurs, kFresh, kBare};
        rows.insert(rows.end(), r.peerNames.begin(), r.peerNames.end());
        return rows;
    }

    // Only our own keys are replaced by a description; a peer's name is returned as it is. The
    // leading spaces of the last label indent it under the two window rows.
    static std::string LoadLabel(const std::string& who)
    {
        if (who == kOurs) return "animora LoadFromMemory, reused window";
        if (who == kFresh) return "animora LoadFromMemory, fresh window";
        if (who == kBare) return "  our DecodeGif on its frame streams";
        return who;
    }

    // Giflib's time over this one's, round by round: how many times giflib's speed.
    std::optional<Spread> VersusGiflib(const BenchInput& in, const std::string& who) const
    {
        // Giflib is the numerator, so a larger figure is better for the other decoder: 20 ms for
        // giflib against 10 ms in the same round counts as 2.
        return r.timings.Ratio(LoadBenchmarkName(in, "giflib"), LoadBenchmarkName(in, who));
    }

    // Turns failed timings of our own loads into problems. A peer that fails is not reported here
    // and only gets an "n/a" row. The large inputs are checked from Load and the tiny ones from
    // TinyLoad, so no input is reported twice.
    void CheckOurs(const BenchInput& in)
    {
        for (const char* who : {kOurs, kFresh, kBare})
            if (r.timings.Failed(LoadBenchmarkName(in, who)))
                Problem(LoadLabel(who) + " on " + in.name + ": " + r.timings.Find(LoadBenchmarkName(in, who))->error);
    }

    void Inputs()
    {
        std::printf("\nInputs (the fixture builder's, ImageMagick's and gifsicle's made at run time, and the corpus's)\n");
        std::printf("  %-56s %-10s %10s %9s %6s %10s\n", "input", "kind", "bytes", "screen", "frames", "frame Mpx");
        std::size_t tiny = 0, tinyBytes = 0;
        for (const BenchInput& in : r.inputs) {
            if (!in.listed) continue;
            if (in.kind == InputKind::Tiny) {
                ++tiny;
                tinyBytes += in.bytes.size();
                continue;
            }
            std::printf("  %-56s %-10s %10zu %4dx%-4d %6d %10.3f\n", in.name.c_str(), KindName(in.kind), in.bytes.size(),
                        in.screenWidth, in.screenHeight, in.frames, static_cast<double>(in.framePixels) / 1e6);
        }
        if (tiny)
            std::printf("  %-56s %-10s %10zu  (the pygif cases, %zu bytes on average)\n", Format("pygif/*: %.0f files", static_cast<double>(tiny)).c_str(),
                        "tiny", tinyBytes, tinyBytes / tiny);
    }

    void Load()
    {
        std::printf("\nLoad: the whole file into frames (median of the rounds; spread: the fastest and slowest round)\n");
        std::printf("  %-48s %11s %11s %9s %9s %14s\n", "input / decoder", "time", "spread", "MB/s", "Mpx/s", "x giflib");
        for (const BenchInput& in : r.inputs) {
            if (in.kind == InputKind::Tiny || !in.listed) continue;
            CheckOurs(in);
            std::printf("  %s\n", in.name.c_str());
            for (const std::string& who : LoadRows()) {
                const std::string name = LoadBenchmarkName(in, who);
                const auto t = r.timings.Of(name);
                if (!t) {
                    const Samples* s = r.timings.Find(name);
                    std::printf("    %-46s %11s   %s\n", LoadLabel(who).c_str(), "n/a",
                                s && !s->error.empty() ? s->error.c_str() : "not run");
                    continue;
                }
                const double s = t->median / 1e9;
                const auto versus = who == "giflib" ? std::nullopt : VersusGiflib(in, who);
                std::printf("    %-46s %11s %11s %9.1f %9.1f %14s\n", LoadLabel(who).c_str(), Time(t->median).c_str(),
                            SpreadText(*t).c_str(), static_cast<double>(in.bytes.size()) / 1e6 / s,
                            static_cast<double>(in.framePixels) / 1e6 / s,
                            versus ? Format("%.2fx", versus->median).append(Format(" (%.2f", versus->low)).append(Format("..%.2f)", versus->high)).c_str() : "");
            }
        }
        std::printf("  (Mpx: the frames' own image areas, the same count for every decoder; stb_image and gdk-pixbuf\n"
                    "   also compose each frame onto a full canvas. x giflib: giflib's time over the decoder's in the\n"
                    "   same round, the median of the rounds and in brackets the lowest and highest. A fresh window:\n"
                    "   the file loaded into a control nothing was loaded into before and released again; the\n"
                    "   controls, each with a CAnimoraWnd attached, are made and destroyed outside the time, in\n"
                    "   a hidden screen-sized top-level window that stays.)\n");
    }

    // Each file is first reduced to the median of its rounds, and the table then takes the median
    // over the files. Every file therefore weighs the same, whatever its size or load time.
    void TinyLoad()
    {
        std::vector<const BenchInput*> tiny;
        for (const BenchInput& in : r.inputs)
            if (in.kind == InputKind::Tiny) tiny.push_back(&in);
        if (tiny.empty()) return;
        std::printf("\nLoad of the tiny files: %zu pygif cases, each timed as above; over the class\n", tiny.size());
        std::printf("  %-48s %14s %14s  %s\n", "decoder", "median time", "median x giflib", "worst x giflib");
        for (const BenchInput* in : tiny) CheckOurs(*in);
        for (const std::string& who : LoadRows()) {
            // The two collections can differ in length: a file that a decoder loaded still adds
            // its time even when there is no giflib ratio for it.
            std::vector<double> times;
            Tally versus;
            for (const BenchInput* in : tiny) {
                if (const auto t = r.timings.Of(LoadBenchmarkName(*in, who))) times.push_back(t->median);
                if (const auto v = VersusGiflib(*in, who)) versus.Add(v->median, in->name);
            }
            if (times.empty()) {
                std::printf("    %-46s %14s\n", LoadLabel(who).c_str(), "n/a");
                continue;
            }
            // The lowest ratio is the worst one, as a ratio below 1 means slower than giflib. It
            // comes with the name of its input, and both are printed only if the tally holds
            // something.
            const auto worst = versus.Lowest();
            std::printf("    %-46s %14s %14s  %s\n", LoadLabel(who).c_str(), Time(Median(times)).c_str(),
                        versus.Any() ? Format("%.2fx", versus.Median()).c_str() : "",
                        versus.Any() ? Format("%.2fx (", worst.first).append(worst.second).append(")").c_str() : "");
        }
    }

    // The peer's time over this one's, round by round.
    std::optional<Spread> Versus(const BenchInput& in, const std::string& peer, const std::string& who) const
    {
        return r.timings.Ratio(LoadBenchmarkName(in, peer), LoadBenchmarkName(in, who));
    }

    // One decoder against one peer over the judged corpus files of a class.
    struct ClassFigure {
        Tally versus;
        int behind = 0;  // files where the decoder is slower than the peer
    };

    ClassFigure OverClass(CorpusClass judged, const std::string& peer, const std::string& who) const
    {
        ClassFigure f;
        for (const BenchInput& in : r.inputs)
            if (in.corpus && in.judged == judged)
                if (const auto v = Versus(in, peer, who)) {
                    f.versus.Add(v->median, in.name);
                    if (v->median < 1) ++f.behind;
                }
        return f;
    }

    static const char* ClassName(CorpusClass judged)
    {
        switch (judged) {
        case CorpusClass::PhotoLike: return "photo-like";
        case CorpusClass::Flat: return "flat";
        case CorpusClass::Tiny: return "tiny";
        }
        return "";
    }

    static std::string ClassText(const ClassFigure& f)
    {
        if (!f.versus.Any()) return "n/a";
        const auto worst = f.versus.Lowest();
        return Format("%.2fx", f.versus.Median()) + Format(" [%.2fx ", worst.first) + worst.second + "], " +
               std::to_string(f.behind) + " behind";
    }

    bool HavePeer(const std::string& name) const
    {
        return std::find(r.peerNames.begin(), r.peerNames.end(), name) != r.peerNames.end();
    }

    void CorpusClasses()
    {
        std::printf("\nThe corpus's real files against the fastest peers, by class (the peer's time over ours, round by\n"
                    "round, median over the class [worst file], files where ours is behind)\n");
        for (const BenchInput& in : r.inputs)
            if (!in.listed) CheckOurs(in);
        for (const CorpusClass judged : {CorpusClass::PhotoLike, CorpusClass::Flat, CorpusClass::Tiny}) {
            int files = 0;
            for (const BenchInput& in : r.inputs) files += in.corpus && in.judged == judged;
            std::printf("  %s: %d files\n", ClassName(judged), files);
            if (!files) continue;
            for (const char* peer : {kWuffs, kNsgif, "giflib"}) {
                if (!HavePeer(peer)) continue;
                for (const std::string& who : LoadRows()) {
                    if (who == peer) continue;
                    std::printf("    %-46s vs %-14s %s\n", LoadLabel(who).c_str(), peer,
                                ClassText(OverClass(judged, peer, who)).c_str());
                }
            }
        }
        std::printf("  (photo-like: >= %zu bytes and >= %.2f compressed bytes a frame pixel; flat: fewer bytes a\n"
                    "   pixel; tiny: under %zu bytes. A file is judged when the window, giflib, Wuffs and libnsgif\n"
                    "   all read it whole, with the same frames.)\n",
                    kTinyBytes, kPhotoBytesPerPixel, kTinyBytes);
    }

    void PeerTargets()
    {
        if (!HavePeer(kWuffs)) {
            Target("load >= Wuffs (indexed) on the corpus's real files", false, false, "Wuffs is not built in");
            return;
        }
        const CorpusClass classes[] = {CorpusClass::PhotoLike, CorpusClass::Flat, CorpusClass::Tiny};
        for (const char* who : {kOurs, kFresh}) {
            const std::string mode = std::string_view(who) == kOurs ? "reused window" : "fresh window";
            Tally all;
            int behind = 0;
            for (const CorpusClass judged : classes) {
                const ClassFigure f = OverClass(judged, kWuffs, who);
                behind += f.behind;
                const auto worst = f.versus.Lowest();
                if (f.versus.Any()) all.Add(worst.first, worst.second);
            }
            const auto worst = all.Lowest();
            Target("load >= Wuffs (indexed), every judged corpus file, " + mode, all.Any(), behind == 0,
                   all.Any() ? std::to_string(behind) + Format(" behind (worst: %.2fx, ", worst.first) + worst.second + ")" : "");
            for (const CorpusClass judged : classes) {
                const double goal = LoadTargetVsWuffs(judged);
                const ClassFigure f = OverClass(judged, kWuffs, who);
                Target(Format("load >= %.1fx Wuffs, ", goal) + ClassName(judged) + " files (class median), " + mode,
                       f.versus.Any(), f.versus.Median() >= goal, ClassText(f));
            }
            if (HavePeer(kNsgif)) {
                const ClassFigure f = OverClass(CorpusClass::Tiny, kNsgif, who);
                Target(Format("load >= %.1fx libnsgif, tiny files (class median), ", kTinyVsNsgif) + mode, f.versus.Any(),
                       f.versus.Median() >= kTinyVsNsgif, ClassText(f));
            }
        }
        Tally bare;
        for (const CorpusClass judged : classes) {
            const ClassFigure f = OverClass(judged, kWuffs, kBare);
            if (f.versus.Any()) bare.Add(f.versus.Median(), ClassName(judged));
        }
        const auto worst = bare.Lowest();
        Target(Format("bare decoder >= %.1fx Wuffs (indexed), every class's median", kBareVsWuffs), bare.Any(),
               worst.first >= kBareVsWuffs, bare.Any() ? Format("%.2fx (worst: ", worst.first) + worst.second + ")" : "");
    }

    // Gives null for an input that was not probed, a decoder with no entry and a probe that failed
    // alike, so callers that must tell a failure from an absence look at the map themselves. The
    // pointer refers into the results and is not owned.
    const MemoryFigures* Mem(const BenchInput& in, const std::string& who) const
    {
        auto a = r.memory.find(in.name);
        if (a == r.memory.end()) return nullptr;
        auto b = a->second.find(who);
        return b == a->second.end() || !b->second.ok ? nullptr : &b->second;
    }

    void Memory()
    {
        if (r.memory.empty()) return;
        std::printf("\nMemory of one load (each decoder in a process of its own; the tiny and the unlisted corpus files are\n"
                    "probed for our limit only, and shown only in the target)\n");
        std::printf("  %-34s %10s %10s %10s %10s %10s %10s %10s %8s\n", "input / decoder", "held", "heap", "heap peak",
                    "win image", "peak-img", "limit", "peak RSS", "heap/stb");
        for (const BenchInput& in : r.inputs) {
            auto a = r.memory.find(in.name);
            if (a == r.memory.end()) continue;
            if (!Mem(in, kOurs) && a->second.count(kOurs)) Problem("memory of " + in.name + ": " + a->second.at(kOurs).error);
            if (in.kind == InputKind::Tiny || !in.listed) continue;
            std::printf("  %s\n", in.name.c_str());
            const MemoryFigures* stb = Mem(in, "stb_image");
            std::vector<std::string> rows{kOurs};
            rows.insert(rows.end(), r.peerNames.begin(), r.peerNames.end());
            for (const std::string& who : rows) {
                const MemoryFigures* f = Mem(in, who);
                const std::string label = who == kOurs ? "animora (pictures + surface)" : who;
                if (!f) {
                    std::printf("    %-32s %10s\n", label.c_str(), "n/a");
                    continue;
                }
                const bool ours = who == kOurs;
                const double heap = static_cast<double>(f->heap - f->windowImage);
                std::printf("    %-32s %10s %10s %10s %10s %10s %10s %10s %8s\n", label.c_str(),
                            f->accounted ? Bytes(static_cast<double>(f->accounted)).c_str() : "-",
                            Bytes(static_cast<double>(f->heap)).c_str(), Bytes(static_cast<double>(f->heapPeak)).c_str(),
                            ours ? Bytes(static_cast<double>(f->windowImage)).c_str() : "",
                            ours ? Bytes(static_cast<double>(f->heapPeak - f->windowImage)).c_str() : "",
                            ours ? Bytes(PeakHeapLimit(in)).c_str() : "",
                            Bytes(static_cast<double>(f->peakRss)).c_str(),
                            ours && stb && stb->heap > 0 ? Format("%.3f", heap / static_cast<double>(stb->heap)).c_str() : "");
                if (ours)
                    std::printf("    %-32s %10s %10s\n", "  of which pictures / surface",
                                Bytes(static_cast<double>(f->pictureBytes)).c_str(),
                                Bytes(static_cast<double>(f->surfaceBytes)).c_str());
            }
        }
        std::printf("  (held: the decoder's own count of its output - our pictures and surface, giflib's SavedImages,\n"
                    "   stb_image's canvases; heap: the allocator's bytes in use (mallinfo2) after the load minus\n"
                    "   before; heap peak: the most bytes in use during the load above those before, counted by the\n"
                    "   probe's own malloc and free in front of glibc's; win image: what the load added to the pixels\n"
                    "   the platform stand-in keeps for the control (width x height x 4 of its buffer, read from its\n"
                    "   window model before and after), which the real platform keeps in the window system, so\n"
                    "   peak-img = heap peak minus win image, and heap/stb = (heap - win image) / stb_image's heap;\n"
                    "   limit: frame pixels + local colour tables + 4 x screen pixels + 64 B a frame + 64 KiB; peak RSS: above the probe's baseline. The\n"
                    "   caller's block is made before the baseline, as a caller makes it before calling.)\n");
    }

    // The fastest lookup loop of the kind, by its median.
    std::optional<std::pair<std::string, Spread>> BestLoop(const BenchInput& in, bool transparent) const
    {
        std::optional<std::pair<std::string, Spread>> best;
        for (const NamedLoop& loop : LookupLoops()) {
            if (loop.transparent != transparent) continue;
            const std::string name = LoopBenchmarkName(in, loop.name);
            // Loops without a timing are passed over, and on a tie the earlier one stays. The full
            // benchmark name is kept with the spread because callers need it to ask for a
            // round-by-round ratio.
            if (const auto t = r.timings.Of(name); t && (!best || t->median < best->second.median)) best = {name, *t};
        }
        return best;
    }

    void Render()
    {
        if (r.renderRuns.empty()) return;
        std::printf("\nRender: every frame into the surface, against plain lookup loops over the same frames and a\n"
                    "memory-speed copy of as many 32-bit pixels (ns a pixel, median of the rounds)\n");
        std::printf("  %-26s %9s %9s %9s %9s %9s %9s %14s\n", "input", "px/frame", "Render", "spread", "opaque",
                    "40% clear", "memcpy", "Render/loop");
        for (const RenderRun& run : r.renderRuns) {
            const BenchInput& in = *run.input;
            const auto render = r.timings.Of(RenderBenchmarkName(in));
            // Both kinds of loop are shown for every input, whichever of them the ratio is taken
            // against.
            const auto opaque = BestLoop(in, false), clear = BestLoop(in, true);
            const auto copy = r.timings.Of(CopyBenchmarkName(in));
            // A missing Render timing is a problem because Render is what is being measured.
            // Missing loops or copies only print "n/a" in their columns.
            if (!render) {
                Problem("Render of " + in.name + ": " + r.timings.Find(RenderBenchmarkName(in))->error);
                std::printf("  %-26s %9s\n", in.name.c_str(), "n/a");
                continue;
            }
            // This counts the pixels of all frames together, matching a timing that covers all
            // frames. With 10 frames, 640,000 pixels and a median of 1.28 ms, the row shows 64000
            // px/frame and 2.000 ns a pixel.
            const double px = static_cast<double>(in.framePixels);
            const auto& yardstick = run.transparent ? clear : opaque;
            // The ratio pairs the times of each round, so it may differ slightly from dividing the
            // two medians printed in the same row.
            const auto ratio = yardstick ? r.timings.Ratio(RenderBenchmarkName(in), yardstick->first) : std::nullopt;
            std::printf("  %-26s %9.0f %9.3f %9s %9s %9s %9s %14s\n", in.name.c_str(), px / std::max(1, in.frames),
                        render->median / px, SpreadText(*render).c_str(),
                        opaque ? Format("%.3f", opaque->second.median / px).c_str() : "n/a",
                        clear ? Format("%.3f", clear->second.median / px).c_str() : "n/a",
                        copy ? Format("%.3f", copy->median / px).c_str() : "n/a",
                        ratio ? Format("%.2fx", ratio->median).append(run.transparent ? " clear" : " opaque").c_str() : "");
        }
        for (bool transparent : {false, true}) {
            // Counts on how many inputs each loop was the fastest. The key is the part of the
            // benchmark name after the last slash; without a slash, rfind gives npos, adding 1
            // wraps to 0 and the whole name is used. The map lists the loops in alphabetical
            // order.
            std::map<std::string, int> wins;
            for (const RenderRun& run : r.renderRuns)
                if (const auto best = BestLoop(*run.input, transparent))
                    ++wins[best->first.substr(best->first.rfind('/') + 1)];
            std::string text;
            for (const auto& [loop, count] : wins) text += (text.empty() ? "" : ", ") + loop + " on " + std::to_string(count);
            if (!text.empty()) std::printf("  fastest %s loop: %s of %zu inputs\n", transparent ? "clear" : "opaque", text.c_str(), r.renderRuns.size());
        }
        // Halving the number of loops relies on the list holding as many opaque loops as clear
        // ones.
        std::printf("  (opaque, 40%% clear: the fastest of %zu plain loops each, index to 32-bit colour, the clear\n"
                    "   ones branch-free, built with the picture service's flags, over each frame's own indices and\n"
                    "   palette; Render/loop: against the clear loop where a frame has a transparent colour, the\n"
                    "   ratio taken round by round; memcpy: between buffers several times the last-level cache.)\n",
                    LookupLoops().size() / 2);
    }

    // Fits time against the pixel count, not the side, so the intercept is the fixed cost of a
    // call and the slope the cost of a pixel. With 101 ns for 1 x 1 and 200 ns for 10 x 10, the
    // slope is 99 / 99 = 1 and the intercept 100 ns. The timings found are appended to sizes, if
    // given, even when too few exist for a fit and nothing is returned.
    std::optional<LineFit> CallFit(std::vector<std::pair<int, Spread>>* sizes = nullptr) const
    {
        std::vector<double> px, ns;
        for (int side : RenderCallSides())
            if (const auto t = r.timings.Of(RenderCallName(side))) {
                px.push_back(static_cast<double>(side) * side);
                ns.push_back(t->median);
                if (sizes) sizes->emplace_back(side, *t);
            }
        const LineFit fit = FitLine(px, ns);
        if (!fit.ok) return std::nullopt;
        return fit;
    }

    void RenderCalls()
    {
        if (!r.renderCalls) return;
        std::vector<std::pair<int, Spread>> sizes;
        const auto fit = CallFit(&sizes);
        std::printf("\nRender, one call on a small frame (opaque, 16 colours), median of the rounds\n");
        std::printf("  %-12s %10s %10s %10s\n", "frame", "per call", "spread", "ns/px");
        for (const auto& [side, t] : sizes)
            std::printf("  %-12s %10s %10s %10.3f\n", (std::to_string(side) + " x " + std::to_string(side)).c_str(),
                        Time(t.median).c_str(), SpreadText(t).c_str(), t.median / (static_cast<double>(side) * side));
        // The fit silently passes over sizes without a timing, so failures are looked for
        // separately here.
        for (int side : RenderCallSides())
            if (r.timings.Failed(RenderCallName(side))) Problem("Render of a " + std::to_string(side) + "-pixel square failed");
        if (fit)
            std::printf("  least squares over these: %.0f ns a call + %.3f ns a pixel\n", fit->intercept, fit->slope);
    }

    void Playback()
    {
        if (!r.playback) return;
        const PlaybackResult& p = *r.playback;
        std::printf("\nPlayback on real time: %zu windows together, messages pumped with GetMessage + DispatchMessage\n",
                    p.windows.size());
        // A broken playback is reported but may still have windows with figures; these are
        // printed, and only an empty list ends the section.
        if (!p.ok) {
            Problem("playback: " + p.error);
            std::printf("  broken: %s\n", p.error.c_str());
            if (p.windows.empty()) return;
        }
        std::printf("  %-24s %7s %7s %12s %12s %12s %12s\n", "window", "frames", "shown", "median err", "p10 err",
                    "p90 err", "max err");
        // The errors are signed, a negative one being a period shorter than its nominal wait. The
        // 0.1 quantile thus shows the early side, and the 1.0 quantile is the latest period, not
        // the largest deviation either way.
        for (const PlaybackWindow& w : p.windows)
            std::printf("  %-24s %7d %7d %9.3f ms %9.3f ms %9.3f ms %9.3f ms\n", w.name.c_str(), w.frames, w.shown,
                        Median(w.periodErrorsMs), Quantile(w.periodErrorsMs, 0.1), Quantile(w.periodErrorsMs, 0.9),
                        Quantile(w.periodErrorsMs, 1.0));
        // CPU time is set against the elapsed span, so 5 ms over 10 s is 0.050 % of one core.
        std::printf("  span %.2f s; CPU %.2f ms in all (%.3f %% of one core), of which the pumping thread %.2f ms\n",
                    p.seconds, p.cpuSeconds * 1e3, 100 * p.cpuSeconds / p.seconds, p.uiThreadCpuSeconds * 1e3);
        std::printf("  StopAnimation over %zu stops: median %.3f ms, max %.3f ms\n", p.stopMs.size(), Median(p.stopMs),
                    Quantile(p.stopMs, 1.0));
        std::printf("  (err: period from one frame's invalidation to the next, minus the frame's nominal wait)\n");
    }

    void ProgramUnderX()
    {
        if (!r.programUnderX) return;
        const ProgramUnderXResult& x = *r.programUnderX;
        std::printf("\nThe program under Xvfb, its About box open (three animations), seen from outside\n");
        if (!x.measured) {
            std::printf("  not measured: %s\n", x.why.c_str());
            return;
        }
        if (!x.ok) {
            Problem("program under X: " + x.error);
            std::printf("  broken: %s\n", x.error.c_str());
            return;
        }
        std::printf("  span %.1f s; CPU %.2f ms (%.3f %% of one core)\n", x.seconds, x.cpuSeconds * 1e3,
                    100 * x.cpuSeconds / x.seconds);
        std::printf("  sent %s/s in %.1f image requests/s; the pictures change %.0f px/s (%s/s at 4 bytes a pixel)\n",
                    Bytes(x.bytesSent / x.seconds).c_str(), x.puts / x.seconds, x.changedPixelsPerSecond,
                    Bytes(x.changedPixelsPerSecond * kBytesPerPixel).c_str());
        if (x.bytesSentHidden) {
            std::printf("  minimised (its main dialog unmapped) for %.1f s: sent %s\n", x.hiddenSeconds,
                        Bytes(*x.bytesSentHidden).c_str());
        } else {
            Problem("program under X, minimised: " + x.hiddenError);
            std::printf("  minimised: broken: %s\n", x.hiddenError.c_str());
        }
        std::printf("  (CPU: utime + stime of the program from /proc; bytes: the backend's own count of pixel data\n"
                    "   sent, from ANIMORA_X11_STATS, less a run that only opens and closes the About box; changed\n"
                    "   area: each frame's rectangle with what the previous frame's disposal gave back, and the whole\n"
                    "   picture where a loop starts, from the three GIF files' frames and delays.)\n");
    }

    // Names the input that decides a target. The caller says which end is bad: the lowest for
    // speed ratios, the highest for memory and time ratios. The format receives the value as its
    // one double.
    static std::string Worst(const Tally& t, const char* format, bool lowIsWorst)
    {
        if (!t.Any()) return "";
        const auto w = lowIsWorst ? t.Lowest() : t.Highest();
        return Format(format, w.first) + " (worst: " + w.second + ")";
    }

    // Judges each kind of input against its own goal, for the reused and the fresh window
    // separately, using giflib's time over ours.
    void LoadTargets()
    {
        struct Mode {
            const char* who;
            const char* label;
        };
        for (InputKind kind : {InputKind::PhotoLike, InputKind::ScreencastLike, InputKind::Tiny})
            for (const Mode mode : {Mode{kOurs, "reused window"}, Mode{kFresh, "fresh window"}}) {
                // The tiny files are judged on the load itself: a window made and destroyed
                // for each costs more than decoding them, on any window system. Their
                // fresh-window times stand in the table above.
                if (kind == InputKind::Tiny && std::string_view(mode.who) == kFresh) continue;
                const double goal = LoadTargetVsGiflib(kind);
                Tally versus;
                for (const BenchInput& in : r.inputs)
                    if (in.kind == kind)
                        if (const auto v = VersusGiflib(in, mode.who)) versus.Add(v->median, in.name);
                const std::string what = kind == InputKind::Tiny
                                             ? Format("load >= %.1fx giflib, the tiny files (class median), ", goal) + mode.label
                                             : Format("load >= %.1fx giflib, every ", goal) + KindName(kind) +
                                                   "-like input, " + mode.label;
                // The tiny files pass on the median of the class, the other kinds only if their
                // slowest input reaches the goal. With a goal of 2, ratios of 1.8 and 2.4 would
                // pass for tiny files, whose median is 2.1, but fail for photos because of the
                // 1.8.
                if (kind == InputKind::Tiny) {
                    const auto worst = versus.Lowest();
                    Target(what, versus.Any(), versus.Median() >= goal,
                           versus.Any() ? Format("%.2fx over ", versus.Median()) + std::to_string(versus.Count()) +
                                              Format(" files (worst: %.2fx, ", worst.first) + worst.second + ")"
                                        : "");
                } else {
                    Target(what, versus.Any(), versus.Lowest().first >= goal, Worst(versus, "%.2fx", true));
                }
            }
    }

    void Targets()
    {
        std::printf("\nTargets\n");
        LoadTargets();
        PeerTargets();

        Tally peak, versusStb;
        for (const BenchInput& in : r.inputs) {
            const MemoryFigures* f = Mem(in, kOurs);
            if (!f) continue;
            peak.Add(static_cast<double>(f->heapPeak - f->windowImage) /
                         PeakHeapLimit(in),
                     in.name);
            if (const MemoryFigures* s = Mem(in, "stb_image"); s && s->heap > 0 && in.frames >= kMemoryVsStbMinFrames)
                versusStb.Add(static_cast<double>(f->heap - f->windowImage) / static_cast<double>(s->heap), in.name);
        }
        // The inputs over are named (the first few), since a class of many files hides them.
        std::size_t over = 0;
        std::string overNames;
        for (const BenchInput& in : r.inputs)
            if (const MemoryFigures* f = Mem(in, kOurs); f && static_cast<double>(f->heapPeak - f->windowImage) > PeakHeapLimit(in)) {
                if (++over <= 3) overNames += (over == 1 ? ": " : ", ") + in.name;
                else if (over == 4) overNames += ", ...";
            }
        Target("peak heap beyond win image <= frame px + LCTs + 4 x screen px + 64 B/frame + 64 KiB", peak.Any(),
               peak.Highest().first <= 1,
               Worst(peak, "%.3f of the limit", false) + ", " + std::to_string(over) + " of " + std::to_string(peak.Count()) +
                   " inputs over" + overNames);
        Target("heap after a load <= 1/3 of stb_image's (inputs of 8+ frames)", versusStb.Any(),
               versusStb.Highest().first <= kMemoryVsStb, Worst(versusStb, "%.3f of stb_image's", false));

        Tally render;
        for (const RenderRun& run : r.renderRuns) {
            const BenchInput& in = *run.input;
            if (!RenderJudged(in.framePixels, in.frames)) continue;
            if (const auto loop = BestLoop(in, run.transparent))
                if (const auto ratio = r.timings.Ratio(RenderBenchmarkName(in), loop->first)) render.Add(ratio->median, in.name);
        }
        Target("Render <= 1.1x the best plain lookup loop (frames >= 64K px)", render.Any(),
               render.Highest().first <= kRenderVsLoop, Worst(render, "%.2fx", false));
        const auto fit = r.renderCalls ? CallFit() : std::nullopt;
        Target("Render fixed cost <= 0.2 us a call", fit.has_value(), fit && fit->intercept <= kRenderCallNs,
               fit ? Format("%.0f ns (least squares over 1 x 1 to 64 x 64 frames)", fit->intercept) : "");

        if (r.playback && r.playback->ok) {
            const PlaybackResult& p = *r.playback;
            const double cpu = 100 * p.cpuSeconds / p.seconds;
            std::vector<double> errors;
            for (const PlaybackWindow& w : p.windows) errors.insert(errors.end(), w.periodErrorsMs.begin(), w.periodErrorsMs.end());
            const double median = Median(errors), stop = Quantile(p.stopMs, 1.0);
            Target("playback CPU < 0.5 % of one core", true, cpu < kCpuPercent, Format("%.3f %%", cpu));
            Target("median period error < 1 ms", true, std::fabs(median) < kPeriodErrorMs,
                   Format("%.3f ms", median) + " over " + std::to_string(errors.size()) + " periods");
            Target("StopAnimation < 2 ms", true, stop < kStopMs, Format("%.3f ms (the slowest stop)", stop));
        } else {
            Target("playback CPU < 0.5 % of one core", false, false, "");
            Target("median period error < 1 ms", false, false, "");
            Target("StopAnimation < 2 ms", false, false, "");
        }

        const char* const xCpu = "the program under X: CPU < 0.5 % of one core";
        const char* const xBytes = "the program under X: bytes sent <= 1.5 x changed area";
        const char* const xPeriod = "the program under X: median period error < 1 ms";
        const char* const xHidden = "the program under X: bytes sent while minimised = 0";
        if (r.programUnderX && r.programUnderX->ok) {
            const ProgramUnderXResult& x = *r.programUnderX;
            const double cpu = 100 * x.cpuSeconds / x.seconds;
            const double ratio = x.bytesSent / x.seconds / (x.changedPixelsPerSecond * kBytesPerPixel);
            Target(xCpu, true, cpu < kCpuPercent, Format("%.3f %%", cpu));
            Target(xBytes, x.changedPixelsPerSecond > 0, ratio <= kSentVsChanged, Format("%.2f x", ratio));
            Target(xHidden, x.bytesSentHidden.has_value(), x.bytesSentHidden == 0.0,
                   x.bytesSentHidden ? Format("%.0f bytes", *x.bytesSentHidden) + Format(" in %.1f s", x.hiddenSeconds)
                                     : x.hiddenError);
        } else {
            const std::string why = r.programUnderX && !r.programUnderX->measured ? r.programUnderX->why : "";
            Target(xCpu, false, false, why);
            Target(xBytes, false, false, why);
            Target(xHidden, false, false, why);
        }
        // The period is timed at each invalidation, inside the process: the headless playback
        // above measures it; from outside the program there is no clock on its frames.
        Target(xPeriod, false, false, "timed in-process only: see the playback target above");
    }

    // Not owned: the results must outlive the printer.
    const RunResults& r;
    // In the order the sections found them; a single entry makes Print return false.
    std::vector<std::string> problems;
};

}  // namespace

// The printer is a temporary that lives until Print has returned, so the reference it holds stays
// valid throughout.
bool PrintSummary(const RunResults& results) { return Printer(results).Print(); }

}  // namespace bench
