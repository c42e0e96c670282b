#include "tests/support/LoadAndPlay.h"

#include "platform/kernel/EventWaitHook.h"
#include "platform/ole/Picture.h"
#include "tools/support/BlockWith.h"

#include <memory>

namespace fixture {

namespace {

// The cast holds only for pictures made by plat::ole, whose class does the counting; a null
// picture counts as 0 bytes.
std::size_t ImageBytesOf(IPicture* picture)
{
    return picture ? static_cast<plat::ole::Picture*>(picture)->ImageBytes() : 0;
}

// Loads the bytes into the window (attached to a new control of `host`, its budget set) and
// says what it holds; then `play` plays it, and the control and the window object go.
template <class Play>
LoadOutcome LoadThen(HWND host, std::span<const std::uint8_t> bytes, ULONGLONG budget,
                     const std::function<void(const LoadOutcome&)>& afterLoad, Play&& play)
{
    LoadOutcome outcome;
    HWND control = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, 0, 0, 16, 16, host, nullptr, nullptr, nullptr);
    if (!control) return outcome;
    {
        CAnimoraWnd window;
        window.AttachToControl(control);
        window.decodedBytesBudget = budget;
        HGLOBAL block = BlockWith(bytes);
        outcome.loaded = block && window.LoadFromMemory(block, static_cast<DWORD>(bytes.size()));
        GlobalFree(block);

        outcome.singlePicture = window.singlePicture != nullptr;
        outcome.frames = window.frames.size();
        outcome.heldImageBytes = ImageBytesOf(window.singlePicture);
        for (const FrameEntry& e : window.frames) outcome.heldImageBytes += ImageBytesOf(e.picture);
        if (window.surfaceReady)
            outcome.surfaceBytes = static_cast<std::size_t>(window.pictureWidth) * window.pictureHeight * 4;
        if (afterLoad) afterLoad(outcome);

        if (outcome.loaded) play(window, outcome);
        // WM_DESTROY stops the thread; the window object goes after its window, as in a dialog.
        DestroyWindow(control);
    }
    return outcome;
}

// Lets every wait of the animation on its stop event time out at once, and asks the
// animation to stop at the wait that ends the frames to play.
class FrameStepper : public plat::kernel::EventWaitHook {
public:
    FrameStepper(CAnimoraWnd& window, std::size_t framesToPlay) : window(window), framesToPlay(framesToPlay) {}

    std::optional<DWORD> Wait(HANDLE handle, DWORD, const std::shared_ptr<plat::kernel::Event>&) override
    {
        if (handle != window.stopEvent) return std::nullopt;
        if (++played >= framesToPlay) window.exitRequested = TRUE;
        return WAIT_TIMEOUT;
    }

    CAnimoraWnd& window;
    const std::size_t framesToPlay;
    std::size_t played = 0;
};

}  // namespace

LoadOutcome LoadAndPlay(HWND host, std::span<const std::uint8_t> bytes, std::size_t framesToPlay,
                        plat::testing::WaitObserver& waits, ULONGLONG budget,
                        const std::function<void(const LoadOutcome&)>& afterLoad)
{
    return LoadThen(host, bytes, budget, afterLoad, [&](CAnimoraWnd& window, LoadOutcome& outcome) {
        window.StartAnimation();
        for (; window.animationThread && outcome.played < framesToPlay; ++outcome.played) {
            const auto wait = waits.WaitForWaiterOn(window.stopEvent);
            if (!wait) {
                outcome.stalled = true;
                break;
            }
            waits.ExpireWait(wait->index);
        }
    });
}

LoadOutcome LoadAndStep(HWND host, std::span<const std::uint8_t> bytes, std::size_t framesToPlay, ULONGLONG budget,
                        const std::function<void(const LoadOutcome&)>& afterLoad)
{
    return LoadThen(host, bytes, budget, afterLoad, [&](CAnimoraWnd& window, LoadOutcome& outcome) {
        // What StartAnimation does, but the thread's loop runs here.
        if (!window.surfaceReady || !window.IsMultiFrameGif() || framesToPlay == 0) {
            window.StartAnimation();
            return;
        }
        auto stepper = std::make_shared<FrameStepper>(window, framesToPlay);
        if (!plat::kernel::InstallEventWaitHook(stepper)) {
            outcome.stalled = true;
            return;
        }
        window.RunAnimation();
        plat::kernel::RemoveEventWaitHook(stepper.get());
        outcome.played = stepper->played;
        window.exitRequested = FALSE;
    });
}

}  // namespace fixture
