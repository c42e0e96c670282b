#include "bench/FreshWindowLoad.h"

#include <algorithm>

namespace bench {
namespace {

// Enough that the clock is read rarely against the loads, few enough that the batch's
// windows stay a small part of the process's handles.
constexpr long kBatch = 256;
// Each control of a batch keeps the picture's size, and so a window image of it, until the
// batch ends: large pictures go in smaller batches.
constexpr long long kBatchImageBytes = 64LL << 20;

}  // namespace

FreshWindowLoad::FreshWindowLoad()
{
    host = CreateWindowExA(0, "static", "", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                           nullptr, nullptr, nullptr, nullptr);
}

FreshWindowLoad::~FreshWindowLoad()
{
    Drain();
    if (host && IsWindow(host)) DestroyWindow(host);
}

long FreshWindowLoad::Prepare(long wanted)
{
    Drain();
    long count = std::min(wanted, kBatch);
    if (lastImageBytes > 0) count = std::min<long long>(count, std::max(1LL, kBatchImageBytes / lastImageBytes));
    slots.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        Slot slot;
        slot.control = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 0, 0, 16, 16, host,
                                       reinterpret_cast<HMENU>(1000 + i), nullptr, nullptr);
        if (!slot.control) break;
        slot.window = std::make_unique<CAnimoraWnd>();
        if (!slot.window->AttachToControl(slot.control)) {
            DestroyWindow(slot.control);
            break;
        }
        slots.push_back(std::move(slot));
    }
    return static_cast<long>(slots.size());
}

bool FreshWindowLoad::Run(const SourceBlock& block, int expectedFrames)
{
    if (next >= slots.size()) return false;
    CAnimoraWnd& window = *slots[next++].window;
    if (!window.LoadFromMemory(block.Handle(), block.Size())) return false;
    const bool held = expectedFrames >= 2 ? static_cast<int>(window.frames.size()) == expectedFrames
                                          : window.frames.empty() && window.singlePicture != nullptr;
    window.ReleaseImage();
    return held;
}

void FreshWindowLoad::Drain()
{
    RECT used{};
    if (next > 0 && GetWindowRect(slots[0].control, &used))
        lastImageBytes = 4LL * (used.right - used.left) * (used.bottom - used.top);
    // As a dialog ends: the control goes first, then the object that played in it.
    for (Slot& slot : slots) {
        DestroyWindow(slot.control);
        slot.window.reset();
    }
    slots.clear();
    next = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

}  // namespace bench
