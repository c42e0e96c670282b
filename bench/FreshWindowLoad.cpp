/*
 * Keeps one hidden top-level window for the object's life and puts a new control and picture
 * window into it on each Run. Messages that this leaves in the queue wait there until Drain is
 * called.
 */
#include "bench/FreshWindowLoad.h"

namespace bench {

FreshWindowLoad::FreshWindowLoad()
{
    host = CreateWindowExA(0, "static", "", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                           nullptr, nullptr, nullptr, nullptr);
}

FreshWindowLoad::~FreshWindowLoad()
{
    if (host && IsWindow(host)) DestroyWindow(host);
}

bool FreshWindowLoad::Run(const SourceBlock& block, int expectedFrames)
{
    HWND control = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 0, 0, 16, 16, host,
                                   reinterpret_cast<HMENU>(1000), nullptr, nullptr);
    if (!control) return false;
    bool held = false;
    {
        CAnimoraWnd window;
        if (window.AttachToControl(control) && window.LoadFromMemory(block.Handle(), block.Size())) {
            // An animation must have exactly the expected number of frames; a still must have an
            // empty frame list and a single picture instead.
            held = expectedFrames >= 2 ? static_cast<int>(window.frames.size()) == expectedFrames
                                       : window.frames.empty() && window.singlePicture != nullptr;
        }
        // As a dialog ends: the control goes first, then the object that played in it.
        DestroyWindow(control);
    }
    return held;
}

void FreshWindowLoad::Drain()
{
    // The null window filter takes the messages of every window of this thread.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

}  // namespace bench
