/*
 * Plays several loaded animations at once for a set time and reports frame timing, CPU use and how
 * long stopping takes. Loading and its leftover painting come first; then a listener records each
 * invalidation while this thread pumps messages until a helper thread posts WM_QUIT. The CPU and
 * clock readings enclose only that pump, and the extra start and stop rounds follow it. The
 * recorded times are finally compared with each frame's nominal wait.
 */
#include "bench/Playback.h"

#include "bench/PictureWindow.h"

#include "platform/user/model/InvalidationHooks.h"

#include <sys/resource.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// User plus system time, for the whole process or the calling thread depending on who.
double CpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Invalidation times per window, recorded on the invalidating thread.
class FrameClock {
public:
    // The listener captures this, so the object must stay where it is, hence no copying, and must
    // unregister before it goes.
    FrameClock()
    {
        key = plat::user::AddInvalidationListener([this](const plat::user::InvalidationEvent& event) {
            // Taken before the lock, so that waiting for the mutex does not shift the recorded
            // time.
            const auto now = Clock::now();
            std::lock_guard lock(mutex);
            times[event.window].push_back(now);
        });
    }
    ~FrameClock() { plat::user::RemoveInvalidationListener(key); }
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // The cut-off drops invalidations from the later stop rounds, which the listener still
    // records.
    std::vector<Clock::time_point> TimesOf(HWND window, Clock::time_point until)
    {
        std::lock_guard lock(mutex);
        std::vector<Clock::time_point> kept;
        for (auto t : times[window])
            if (t <= until) kept.push_back(t);
        return kept;
    }

private:
    std::mutex mutex;
    std::map<HWND, std::vector<Clock::time_point>> times;
    int key = 0;
};

}  // namespace

// Delays below 5 wait 100 ms and others ten times their value: 4 gives 100 ms, 5 gives 50 ms. The
// first case is 4294967295 times 10 wrapped to 32 bits.
double NominalWaitMs(unsigned long delay)
{
    if (delay == 0xFFFFFFFFul) return 4294967286.0;
    return delay < 5 ? 100.0 : static_cast<double>(delay) * 10.0;
}

PlaybackResult RunPlayback(const std::vector<const BenchInput*>& inputs, double seconds)
{
    PlaybackResult result;
    std::vector<std::unique_ptr<PictureWindow>> windows;
    int x = 0;
    for (const BenchInput* input : inputs) {
        auto window = std::make_unique<PictureWindow>(x, 100);
        x += input->screenWidth + 40;
        if (!window->Ready() || !window->Load(input->bytes) || !window->Window().IsMultiFrameGif()) {
            result.error = input->name + " did not load as an animation";
            return result;
        }
        windows.push_back(std::move(window));
    }

    // Whatever loading left to paint is painted before the span begins.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);

    // Created after the loads and the drain, so their invalidations are not counted as frames.
    // Being declared after the windows, it is also destroyed before them.
    FrameClock frameClock;
    const DWORD uiThread = GetCurrentThreadId();
    const auto span = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));

    const double cpuBefore = CpuSeconds(RUSAGE_SELF), uiBefore = CpuSeconds(RUSAGE_THREAD);
    const auto start = Clock::now();
    // The quit message ends the pump as a dialog's loop ends: this thread sleeps in GetMessage.
    std::thread quitter([uiThread, end = start + span] {
        std::this_thread::sleep_until(end);
        PostThreadMessageA(uiThread, WM_QUIT, 0, 0);
    });
    for (auto& window : windows) window->Window().StartAnimation();
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    // Read when the pump has really ended, which may be later than the planned moment; the
    // reported seconds use this reading.
    const auto end = Clock::now();
    const double cpuAfter = CpuSeconds(RUSAGE_SELF), uiAfter = CpuSeconds(RUSAGE_THREAD);
    // A std::thread must be joined before it is destroyed, or the program terminates.
    quitter.join();

    for (auto& window : windows) {
        const auto before = Clock::now();
        // Only the stop call is timed, one window after another, while the windows further on are
        // still playing.
        window->Window().StopAnimation();
        result.stopMs.push_back(Milliseconds(Clock::now() - before));
    }
    // More stops at moments that fall anywhere in a frame: while it waits, and now and then
    // while it renders or disposes.
    for (int round = 0; round < 8; ++round) {
        for (auto& window : windows) window->Window().StartAnimation();
        // The pauses grow from 5 ms in round 0 to 96.7 ms in round 7, in steps of 13.1 ms.
        std::this_thread::sleep_for(std::chrono::microseconds(5000 + round * 13100));
        for (auto& window : windows) {
            const auto before = Clock::now();
            window->Window().StopAnimation();
            result.stopMs.push_back(Milliseconds(Clock::now() - before));
        }
    }
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);

    result.seconds = std::chrono::duration<double>(end - start).count();
    result.cpuSeconds = cpuAfter - cpuBefore;
    result.uiThreadCpuSeconds = uiAfter - uiBefore;
    result.ok = true;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        CAnimoraWnd& w = windows[i]->Window();
        PlaybackWindow played;
        played.name = inputs[i]->name;
        played.frames = static_cast<int>(w.frames.size());
        // windows[i] belongs to inputs[i], since a failed load returns early instead of leaving a
        // gap.
        const auto times = frameClock.TimesOf(windows[i]->Control(), end);
        played.shown = static_cast<int>(times.size());
        // n times give n - 1 periods, and writing k + 1 on the left keeps an empty list from
        // underflowing.
        for (std::size_t k = 0; k + 1 < times.size(); ++k) {
            // The thread invalidates once per frame, in list order from frame 0.
            const FrameEntry& frame = w.frames[k % w.frames.size()];
            // With a delay of 10, invalidations 103 ms apart give an error of 3 ms; a negative
            // value means the next frame came early.
            played.periodErrorsMs.push_back(Milliseconds(times[k + 1] - times[k]) - NominalWaitMs(frame.delay));
        }
        // Fewer than two invalidations leave no period to judge. The run is marked as failed, but
        // this window and the rest are still reported.
        if (played.shown < 2) {
            result.ok = false;
            result.error = played.name + " showed fewer than two frames";
        }
        result.windows.push_back(std::move(played));
    }
    return result;
}

}  // namespace bench
