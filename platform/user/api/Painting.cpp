// Painting: update regions, WM_PAINT's DC, window DCs.
#include "platform/win32/WinKernel.h"
#include "platform/core/FaultInjection.h"
#include "platform/kernel/DeferredNotifies.h"
#include "platform/gdi/WindowDc.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/model/Invalidation.h"
#include "platform/user/model/InvalidationHooks.h"
#include "platform/user/model/MessageDelivery.h"
#include "platform/user/model/ThreadQueues.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowComposer.h"
#include "platform/user/model/WindowTree.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

using namespace plat::user;
namespace gdi = plat::gdi;

using plat::ShouldFail;

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    InvalidationEvent event;
    event.window = hWnd;
    event.whole = lpRect == nullptr;
    if (lpRect) event.rect = *lpRect;
    event.erase = bErase;
    event.threadId = CurrentThreadId();
    NotifyInvalidation(event);

    // The window's thread is woken once USER's lock is free for it.
    plat::kernel::DeferredNotifies wakeWhenUnlocked;
    UserLock lock(UserMutex());
    if (!hWnd || IsDesktopHandle(hWnd)) {
        // The whole screen: every window there is.
        std::vector<std::shared_ptr<Window>> all;
        CollectTreeLocked(DesktopLocked(), all);
        for (const auto& w : all) InvalidateLocked(*w, nullptr, true);
        return TRUE;
    }
    auto window = FindWindowOrUnlockAndFail(lock, hWnd);
    if (!window) return FALSE;
    InvalidateLocked(*window, lpRect, bErase != FALSE);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect)
{
    UserLock lock(UserMutex());
    if (!hWnd) return TRUE;
    auto window = FindWindowOrUnlockAndFail(lock, hWnd);
    if (!window) return FALSE;
    ValidateLocked(*window, lpRect);
    return TRUE;
}

// Reports the bounding rectangle of the update region without validating it. The result is FALSE,
// with a zeroed rectangle, when nothing is invalid.
BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase)
{
    UserLock lock(UserMutex());
    auto window = FindWindowOrUnlockAndFail(lock, hWnd);
    if (!window) return FALSE;
    if (window->update.Empty()) {
        if (lpRect) *lpRect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    const RECT bounds = window->update.Bounds();
    if (lpRect) *lpRect = bounds;
    if (!bErase || !window->update.ErasePending()) return TRUE;

    // This shared reference keeps the pixel buffer alive while the lock is released and the window
    // procedure runs, even if the window is destroyed meanwhile.
    auto pixels = window->pixels;
    lock.unlock();
    HDC dc = gdi::CreateWindowDc(pixels, POINT{0, 0}, bounds);
    if (!dc) return TRUE;
    LRESULT erased = Send(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    gdi::DeleteWindowDc(dc);
    lock.lock();
    // A nonzero answer means the background was erased, so the pending erase is cleared and the
    // result shown. On zero it stays pending for a later BeginPaint. The window is looked up again
    // because its handler may have destroyed it.
    if (erased) {
        if (auto again = FindWindowLocked(hWnd)) {
            again->update.ClearErase();
            PresentClientLocked(*again, bounds);
        }
    }
    return TRUE;
}

// Works in two passes: the handles of the invalid windows are gathered under the lock, then each
// gets WM_PAINT directly through Send, without going through the posted messages. Handles are kept
// rather than windows, since painting one window may destroy another.
BOOL WINAPI UpdateWindow(HWND hWnd)
{
    std::vector<HWND> invalid;
    {
        UserLock lock(UserMutex());
        auto window = FindWindowOrUnlockAndFail(lock, hWnd);
        if (!window) return FALSE;
        // The window first, then its children, as the platform updates a whole tree.
        std::vector<std::shared_ptr<Window>> tree;
        CollectTreeLocked(*window, tree);
        for (const auto& w : tree)
            if (!w->update.Empty()) invalid.push_back(w->handle);
    }
    // An earlier paint handler may have validated or destroyed this window, so its state is
    // checked again just before sending.
    for (HWND w : invalid) {
        bool still;
        {
            UserLock lock(UserMutex());
            auto window = FindWindowLocked(w);
            still = window && !window->update.Empty();
        }
        if (still) Send(w, WM_PAINT, 0, 0);
    }
    return TRUE;
}

// Takes over the update region: its bounds become rcPaint and the DC's clip, and the window counts
// as valid from here on. A window with nothing to update still gets a DC, with an empty rectangle.
HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    if (!lpPaint) return nullptr;
    UserLock lock(UserMutex());
    auto window = FindWindowOrUnlockAndFail(lock, hWnd);
    if (!window) {
        lpPaint->hdc = nullptr;
        return nullptr;
    }
    // A failed BeginPaint leaves the window invalid, so a later WM_PAINT tries again.
    if (ShouldFail("BeginPaint")) {
        lpPaint->hdc = nullptr;
        return nullptr;
    }
    const RECT bounds = window->update.Empty() ? RECT{0, 0, 0, 0} : window->update.Bounds();
    const bool erase = window->update.ErasePending();
    // Validated before the lock is released, so an area invalidated while the handler paints is
    // kept and leads to another WM_PAINT. The bounds and erase flag must be read first, as
    // validating the whole window discards them.
    ValidateLocked(*window, nullptr);
    auto pixels = window->pixels;
    window.reset();
    lock.unlock();

    HDC dc = gdi::CreateWindowDc(pixels, POINT{0, 0}, bounds);
    *lpPaint = PAINTSTRUCT{};
    lpPaint->hdc = dc;
    lpPaint->rcPaint = bounds;
    if (!dc) {
        // Nothing to draw with: the area stays to be painted.
        lock.lock();
        // Puts back the bounding rectangle, which may cover more than the original region, along
        // with its erase flag.
        if (auto again = FindWindowLocked(hWnd)) InvalidateLocked(*again, &bounds, erase);
        return nullptr;
    }
    lpPaint->fErase = erase ? TRUE : FALSE;
    // fErase stays TRUE only if an erase was pending and WM_ERASEBKGND answered 0, which tells the
    // caller to paint the background itself.
    if (erase && Send(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0)) lpPaint->fErase = FALSE;
    return dc;
}

// Ends what BeginPaint started: deletes its DC, then presents rcPaint, so the caller must pass the
// structure with that rectangle unchanged. A window destroyed during painting is skipped and the
// call still succeeds.
BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    if (!lpPaint) return FALSE;
    if (lpPaint->hdc) gdi::DeleteWindowDc(lpPaint->hdc);
    UserLock lock(UserMutex());
    if (auto window = FindWindowLocked(hWnd)) PresentClientLocked(*window, lpPaint->rcPaint);
    return TRUE;
}

HDC WINAPI GetDC(HWND hWnd)
{
    if (ShouldFail("GetDC")) return nullptr;
    UserLock lock(UserMutex());
    Window* window = WindowOrUnlockAndFail(lock, hWnd ? hWnd : DesktopLocked().handle);
    if (!window) return nullptr;
    if (window->isDesktop && !window->pixels) {
        // Drawing on the desktop shows nowhere, but a screen DC is what callers ask for
        // when they want the screen's properties.
        const RECT screen = ScreenRectLocked(*window);
        try {
            window->pixels = std::make_shared<gdi::PixelBuffer>(screen.right, screen.bottom);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    const RECT clip = window->isDesktop ? ScreenRectLocked(*window) : window->ClientRect();
    auto pixels = window->pixels;
    lock.unlock();
    return gdi::CreateWindowDc(std::move(pixels), POINT{0, 0}, clip);
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC)
{
    // Starts as true, so the window is presented unless DeleteWindowDc reports that nothing was
    // drawn.
    bool drawn = true;
    if (!gdi::DeleteWindowDc(hDC, &drawn)) return 0;
    // A DC taken only to learn the device's properties or to make a compatible one leaves the
    // display as it is.
    if (!drawn) return 1;
    UserLock lock(UserMutex());
    // Where the DC drew is not known: the whole client area goes to the display.
    if (auto window = hWnd ? FindWindowLocked(hWnd) : nullptr) PresentClientLocked(*window, window->ClientRect());
    return 1;
}
