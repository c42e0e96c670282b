#include "bench/Summary.h"

#include "bench/LoadBenchmarks.h"
#include "bench/RenderBenchmarks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {
namespace {

constexpr double kLoadVsGiflib = 2.5;
constexpr double kScreencastVsGiflib = 4.0;
constexpr double kRenderVsCopy = 2.0;
constexpr double kCpuPercent = 0.5;
constexpr double kPeriodErrorMs = 1.0;
constexpr double kStopMs = 2.0;
constexpr double kMemorySlack = 1.1;
constexpr double kMemoryAllowance = 64 * 1024;
constexpr double kMemoryVsStb = 1.0 / 3.0;
constexpr double kSentVsChanged = 1.5;
// A pixel of a depth-24 screen travels as 32 bits in the image requests.
constexpr double kBytesPerPixel = 4;

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Bytes(double bytes)
{
    if (bytes < 0) return std::string("-").append(Bytes(-bytes));
    if (bytes < 10 * 1024) return Format("%.0f B", bytes);
    if (bytes < 10 * 1024 * 1024) return Format("%.1f KiB", bytes / 1024);
    return Format("%.1f MiB", bytes / (1024 * 1024));
}

std::string Time(double ns)
{
    if (ns < 1e4) return Format("%.0f ns", ns);
    if (ns < 1e7) return Format("%.1f us", ns / 1e3);
    return Format("%.2f ms", ns / 1e6);
}

double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Quantile(std::vector<double> values, double q)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(std::lround(q * static_cast<double>(values.size() - 1)))];
}

double MemoryLimit(const BenchInput& input)
{
    const double surfacePixels = static_cast<double>(input.screenWidth) * input.screenHeight;
    return kMemorySlack * (static_cast<double>(input.framePixels) + 4 * surfacePixels) + kMemoryAllowance;
}

void Target(const std::string& what, bool measured, bool met, const std::string& figure)
{
    std::printf("  %-58s %-12s %s\n", what.c_str(), measured ? (met ? "met" : "not met") : "not measured",
                figure.c_str());
}

// The worst of a per-input ratio, and where it was.
struct Worst {
    double value = 0;
    std::string where;
    bool any = false;
    void Low(double v, const std::string& w)
    {
        if (!any || v < value) value = v, where = w;
        any = true;
    }
    void High(double v, const std::string& w)
    {
        if (!any || v > value) value = v, where = w;
        any = true;
    }
};

class Printer {
public:
    explicit Printer(const RunResults& r) : r(r) {}

    bool Print()
    {
        Inputs();
        Load();
        Memory();
        Render();
        Playback();
        ProgramUnderX();
        Targets();
        return !broken;
    }

private:
    std::optional<double> Ns(const std::string& name) const { return r.timings->Nanoseconds(name); }

    bool Failed(const std::string& name) const
    {
        auto t = r.timings->Find(name);
        return t && !t->error.empty();
    }

    void Problem(const std::string& what)
    {
        broken = true;
        problems.push_back(what);
    }

    void Inputs()
    {
        std::printf("\nInputs (generated at run time by the fixture builder, and the corpus's animations)\n");
        std::printf("  %-56s %10s %9s %6s %10s\n", "input", "bytes", "screen", "frames", "frame Mpx");
        for (const BenchInput& in : r.inputs)
            std::printf("  %-56s %10zu %4dx%-4d %6d %10.3f\n", in.name.c_str(), in.bytes.size(), in.screenWidth,
                        in.screenHeight, in.frames, static_cast<double>(in.framePixels) / 1e6);
    }

    void Load()
    {
        std::printf("\nLoad: the whole file into frames (best of the repetitions)\n");
        std::printf("  %-56s %11s %9s %9s %9s %11s\n", "input / decoder", "time", "MB/s", "Mpx/s", "frames/s",
                    "vs animora");
        for (const BenchInput& in : r.inputs) {
            std::printf("  %s\n", in.name.c_str());
            const auto ours = Ns(LoadBenchmarkName(in, kOurs));
            if (Failed(LoadBenchmarkName(in, kOurs))) Problem("LoadFromMemory failed on " + in.name);
            std::vector<std::string> rows{kOurs, kBare};
            rows.insert(rows.end(), r.peerNames.begin(), r.peerNames.end());
            for (const std::string& who : rows) {
                const std::string name = LoadBenchmarkName(in, who);
                const auto ns = Ns(name);
                const std::string label = who == kOurs   ? "animora LoadFromMemory"
                                          : who == kBare ? "  our DecodeGif on its frame streams"
                                                         : who;
                if (!ns) {
                    auto t = r.timings->Find(name);
                    std::printf("    %-54s %11s   %s\n", label.c_str(), "n/a",
                                t && !t->error.empty() ? t->error.c_str() : "not run");
                    if (who == kBare && Failed(name)) Problem("DecodeGif failed on " + in.name);
                    continue;
                }
                const double s = *ns / 1e9;
                std::string versus = "";
                if (who == kBare && ours) versus = Format("%.0f%% of load", 100 * *ns / *ours);
                else if (who != kOurs && ours) versus = Format("%.2fx", *ns / *ours);
                std::printf("    %-54s %11s %9.1f %9.1f %9.0f %11s\n", label.c_str(), Time(*ns).c_str(),
                            static_cast<double>(in.bytes.size()) / 1e6 / s, static_cast<double>(in.framePixels) / 1e6 / s,
                            in.frames / s, versus.c_str());
            }
        }
        std::printf("  (Mpx: the frames' own image areas, the same count for every decoder; stb_image and gdk-pixbuf\n"
                    "   also compose each frame onto a full canvas. \"vs animora\": the decoder's time over ours.)\n");
    }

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
        std::printf("\nMemory held after the load, the caller's block freed (each decoder in a process of its own)\n");
        std::printf("  %-40s %11s %11s %11s %11s %11s %9s\n", "input / decoder", "held", "limit", "heap", "peak RSS",
                    "RSS after", "held/stb");
        for (const BenchInput& in : r.inputs) {
            std::printf("  %s\n", in.name.c_str());
            const MemoryFigures* ours = Mem(in, kOurs);
            const MemoryFigures* stb = Mem(in, "stb_image");
            if (auto a = r.memory.find(in.name); !ours && a != r.memory.end() && a->second.count(kOurs))
                Problem("memory of " + in.name + ": " + a->second.at(kOurs).error);
            std::vector<std::string> rows{kOurs};
            rows.insert(rows.end(), r.peerNames.begin(), r.peerNames.end());
            for (const std::string& who : rows) {
                const MemoryFigures* f = Mem(in, who);
                std::string label = who == kOurs ? "animora (pictures + surface)" : who;
                if (!f) {
                    std::printf("    %-38s %11s\n", label.c_str(), "n/a");
                    continue;
                }
                std::string limit = who == kOurs ? Bytes(MemoryLimit(in)) : "";
                std::string versus = who == kOurs && stb && stb->accounted > 0
                                         ? Format("%.3f", static_cast<double>(f->accounted) / static_cast<double>(stb->accounted))
                                         : "";
                std::printf("    %-38s %11s %11s %11s %11s %11s %9s\n", label.c_str(),
                            f->accounted ? Bytes(static_cast<double>(f->accounted)).c_str() : "-", limit.c_str(),
                            Bytes(static_cast<double>(f->heap)).c_str(), Bytes(static_cast<double>(f->peakRss)).c_str(),
                            Bytes(static_cast<double>(f->rss)).c_str(), versus.c_str());
                if (who == kOurs)
                    std::printf("    %-38s %11s %11s\n", "  of which pictures / surface",
                                Bytes(static_cast<double>(f->pictureBytes)).c_str(),
                                Bytes(static_cast<double>(f->surfaceBytes)).c_str());
            }
        }
        std::printf("  (held: the decoder's own count of its output - giflib's SavedImages, stb_image's canvases;\n"
                    "   limit: 1.1 x (frame pixels + 4 x screen pixels) + 64 KiB; heap: malloc's bytes in use, after\n"
                    "   minus before (for animora it also counts the control window's own pixels); RSS: above the\n"
                    "   probe's baseline; animora's peak includes the caller's block, freed after the load, and\n"
                    "   \"after\" counts freed memory the allocator kept.)\n");
    }

    void Render()
    {
        if (r.renderInputs.empty()) return;
        std::printf("\nRender: every frame into the surface, against memcpy of as many 32-bit pixels\n");
        std::printf("  %-40s %12s %12s %12s %9s\n", "input", "Render", "memcpy", "Mpx/s", "ratio");
        for (const BenchInput* in : r.renderInputs) {
            auto render = Ns(RenderBenchmarkName(*in));
            auto copy = Ns(CopyBenchmarkName(*in));
            if (!render || !copy) {
                if (Failed(RenderBenchmarkName(*in)) || Failed(CopyBenchmarkName(*in)))
                    Problem("render of " + in->name + " failed");
                std::printf("  %-40s %12s\n", in->name.c_str(), "n/a");
                continue;
            }
            const double px = static_cast<double>(in->framePixels);
            std::printf("  %-40s %9.3f ns/px %9.3f ns/px %9.0f %8.2fx\n", in->name.c_str(), *render / px, *copy / px,
                        px / *render * 1e3, *render / *copy);
        }
    }

    void Playback()
    {
        if (!r.playback) return;
        const PlaybackResult& p = *r.playback;
        std::printf("\nPlayback on real time: %zu windows together, messages pumped with GetMessage + DispatchMessage\n",
                    p.windows.size());
        if (!p.ok) {
            Problem("playback: " + p.error);
            std::printf("  broken: %s\n", p.error.c_str());
            if (p.windows.empty()) return;
        }
        std::printf("  %-24s %7s %7s %12s %12s %12s %12s\n", "window", "frames", "shown", "median err", "p10 err",
                    "p90 err", "max err");
        for (const PlaybackWindow& w : p.windows)
            std::printf("  %-24s %7d %7d %9.3f ms %9.3f ms %9.3f ms %9.3f ms\n", w.name.c_str(), w.frames, w.shown,
                        Median(w.periodErrorsMs), Quantile(w.periodErrorsMs, 0.1), Quantile(w.periodErrorsMs, 0.9),
                        Quantile(w.periodErrorsMs, 1.0));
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
        std::printf("  (CPU: utime + stime of the program from /proc; bytes: the backend's own count of pixel data\n"
                    "   sent, from ANIMORA_X11_STATS, less a run that only opens and closes the About box; changed\n"
                    "   area: each frame's rectangle with what the previous frame's disposal gave back, and the whole\n"
                    "   picture where a loop starts, from the three GIF files' frames and delays.)\n");
    }

    void Targets()
    {
        std::printf("\nTargets\n");
        Worst giflib, stb, memory, memoryVsStb, render;
        std::optional<double> screencast;
        for (const BenchInput& in : r.inputs) {
            const auto ours = Ns(LoadBenchmarkName(in, kOurs));
            if (!ours) continue;
            if (auto g = Ns(LoadBenchmarkName(in, "giflib"))) {
                giflib.Low(*g / *ours, in.name);
                if (in.name == "screencast") screencast = *g / *ours;
            }
            if (auto s = Ns(LoadBenchmarkName(in, "stb_image"))) stb.Low(*s / *ours, in.name);
        }
        for (const BenchInput& in : r.inputs) {
            if (const MemoryFigures* f = Mem(in, kOurs)) {
                memory.High(static_cast<double>(f->accounted) / MemoryLimit(in), in.name);
                if (const MemoryFigures* s = Mem(in, "stb_image"); s && s->accounted > 0)
                    memoryVsStb.High(static_cast<double>(f->accounted) / static_cast<double>(s->accounted), in.name);
            }
        }
        for (const BenchInput* in : r.renderInputs) {
            auto a = Ns(RenderBenchmarkName(*in)), b = Ns(CopyBenchmarkName(*in));
            if (a && b) render.High(*a / *b, in->name);
        }

        auto at = [](const Worst& w, const char* format) {
            return w.any ? Format(format, w.value) + " (worst: " + w.where + ")" : std::string();
        };
        Target("load >= 2.5x giflib DGifSlurp on every input", giflib.any, giflib.value >= kLoadVsGiflib,
               at(giflib, "%.2fx"));
        Target("load >= 4x giflib DGifSlurp on the screencast", screencast.has_value(),
               screencast && *screencast >= kScreencastVsGiflib, screencast ? Format("%.2fx", *screencast) : "");
        Target("load faster than stb_image on every input", stb.any, stb.value > 1, at(stb, "%.2fx"));
        Target("memory <= 1.1 x (frame px + 4 x screen px) + 64 KiB", memory.any, memory.value <= 1,
               at(memory, "%.3f of the limit"));
        Target("memory <= 1/3 of stb_image's", memoryVsStb.any, memoryVsStb.value <= kMemoryVsStb,
               at(memoryVsStb, "%.3f of stb_image's"));
        Target("Render within 2x of memcpy", render.any, render.value <= kRenderVsCopy, at(render, "%.2fx"));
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
        if (r.programUnderX && r.programUnderX->ok) {
            const ProgramUnderXResult& x = *r.programUnderX;
            const double cpu = 100 * x.cpuSeconds / x.seconds;
            const double ratio = x.bytesSent / x.seconds / (x.changedPixelsPerSecond * kBytesPerPixel);
            Target(xCpu, true, cpu < kCpuPercent, Format("%.3f %%", cpu));
            Target(xBytes, x.changedPixelsPerSecond > 0, ratio <= kSentVsChanged, Format("%.2f x", ratio));
        } else {
            const std::string why = r.programUnderX && !r.programUnderX->measured ? r.programUnderX->why : "";
            Target(xCpu, false, false, why);
            Target(xBytes, false, false, why);
        }
        // The period is timed at each invalidation, inside the process: the headless playback
        // above measures it; from outside the program there is no clock on its frames.
        Target(xPeriod, false, false, "timed in-process only: see the playback target above");

        if (!problems.empty()) {
            std::printf("\nBroken run:\n");
            for (const std::string& p : problems) std::printf("  %s\n", p.c_str());
        }
    }

    const RunResults& r;
    bool broken = false;
    std::vector<std::string> problems;
};

}  // namespace

bool PrintSummary(const RunResults& results) { return Printer(results).Print(); }

}  // namespace bench
