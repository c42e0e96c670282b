#include "tests/support/LoadAndPlay.h"

#include "platform/ole/Picture.h"
#include "tools/support/BlockWith.h"

namespace fixture {

namespace {

std::size_t ImageBytesOf(IPicture* picture)
{
    return picture ? static_cast<plat::ole::Picture*>(picture)->ImageBytes() : 0;
}

}  // namespace

LoadOutcome LoadAndPlay(HWND host, std::span<const std::uint8_t> bytes, std::size_t framesToPlay,
                        plat::testing::WaitObserver& waits, ULONGLONG budget)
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

        if (outcome.loaded) {
            window.StartAnimation();
            for (; window.animationThread && outcome.played < framesToPlay; ++outcome.played) {
                const auto wait = waits.WaitForWaiterOn(window.stopEvent);
                if (!wait) {
                    outcome.stalled = true;
                    break;
                }
                waits.ExpireWait(wait->index);
            }
        }
        // WM_DESTROY stops the thread; the window object goes after its window, as in a dialog.
        DestroyWindow(control);
    }
    return outcome;
}

}  // namespace fixture
