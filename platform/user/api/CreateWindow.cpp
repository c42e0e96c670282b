// CreateWindowExA, with the platform's messages of creation: WM_NCCREATE, WM_CREATE, then
// WM_SIZE and WM_MOVE, and, for WS_VISIBLE, the showing. A FALSE from WM_NCCREATE or -1
// from WM_CREATE destroys the window and fails the call.
//
// New top-level windows go to the top of the z-order; new child windows go to the bottom of
// their siblings, so the first child created is the topmost, as dialog tab order expects.
#include "platform/win32/WinKernel.h"
#include "platform/core/HandleTable.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/model/ClassRegistry.h"
#include "platform/user/model/Destruction.h"
#include "platform/user/model/MessageDelivery.h"
#include "platform/user/model/NonClientLayout.h"
#include "platform/user/model/PixelExtent.h"
#include "platform/user/model/ThreadQueues.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowComposer.h"
#include "platform/user/model/WindowTree.h"

#include <new>

using namespace plat::user;

namespace {

constexpr int kDefaultLeft = 64;
constexpr int kDefaultTop = 64;
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

}  // namespace

// Works in two stages. Under the USER lock it resolves class, parent and size, then builds and
// links the window. With the lock released it sends the messages, whose handlers may destroy the
// window, so later steps look the handle up again.
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam)
{
    HWND handle = nullptr;
    {
        UserLock lock(UserMutex());
        auto windowClass = ClassRegistry::Get().FindLocked(lpClassName, hInstance);
        if (!windowClass) {
            UnlockAndFail(lock, ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }

        bool child = (dwStyle & WS_CHILD) != 0;
        Window* parent = &DesktopLocked();
        HWND owner = nullptr;
        // hWndParent has two meanings: for WS_CHILD it is the parent, otherwise it leads to the
        // owner and the parent stays the desktop. WS_CHILD with the desktop's handle is allowed
        // and makes a top-level window; WS_CHILD with null fails.
        if (hWndParent && !IsDesktopHandle(hWndParent)) {
            auto given = FindWindowOrUnlockAndFail(lock, hWndParent);
            if (!given) return nullptr;
            if (child) {
                parent = given.get();
            } else {
                // Only top-level windows own others: a child given as owner stands for its
                // top-level window.
                owner = TopLevelOfLocked(*given).handle;
            }
        } else if (child && !hWndParent) {
            UnlockAndFail(lock, ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        // A child of the desktop is a top-level window in all but its style bit.
        const bool topLevel = parent->isDesktop;

        const bool overlapped = topLevel && !(dwStyle & (WS_POPUP | WS_CHILD));
        // CW_USEDEFAULT in X decides Y as well, and in nWidth it decides nHeight. With both
        // defaulted, an overlapped window gets the rectangle 64, 64, 704, 544; a popup or child
        // gets an empty one at 0, 0.
        if (X == CW_USEDEFAULT) {
            X = overlapped ? kDefaultLeft : 0;
            Y = overlapped ? kDefaultTop : 0;
        }
        if (nWidth == CW_USEDEFAULT) {
            nWidth = overlapped ? kDefaultWidth : 0;
            nHeight = overlapped ? kDefaultHeight : 0;
        }
        // A negative size becomes zero, so width -5 gives a rectangle whose right edge equals its
        // left.
        nWidth = std::max(nWidth, 0);
        nHeight = std::max(nHeight, 0);

        std::shared_ptr<Window> window;
        // These allocations come before the handle, the class's window count and the tree are
        // touched, so running out of memory here leaves none of them to undo.
        try {
            window = std::make_shared<Window>();
            window->windowClass = windowClass;
            window->procedure = windowClass->procedure;
            // Created hidden even if WS_VISIBLE was asked for; the ShowWindow at the end makes it
            // visible once the creation messages have been handled.
            window->style = dwStyle & ~WS_VISIBLE;
            window->exStyle = dwExStyle;
            window->id = reinterpret_cast<LONG_PTR>(hMenu);
            window->instance = hInstance;
            window->threadId = CurrentThreadId();
            window->owner = owner;
            window->rect = RECT{X, Y, X + nWidth, Y + nHeight};
            window->insets = NonClientFor(dwStyle, dwExStyle, !topLevel);
            window->extraBytes.resize(static_cast<std::size_t>(windowClass->windowExtraBytes));
            window->seeThrough = !topLevel && ((dwExStyle & WS_EX_TRANSPARENT) ||
                                               (windowClass->seeThrough && windowClass->seeThrough(dwStyle)));
            // The window is not linked yet, so the parent is passed separately.
            const SIZE extent = PixelExtentLocked(*window, parent);
            window->pixels = std::make_shared<plat::gdi::PixelBuffer>(extent.cx, extent.cy, window->BlankPixel());
            EnsureCurrentQueueLocked();
        } catch (const std::bad_alloc&) {
            UnlockAndFail(lock, ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        handle = static_cast<HWND>(plat::HandleTable::Get().Add(window));
        window->handle = handle;
        // Keeps the class from being unregistered until the window leaves the handle table.
        ++windowClass->windowCount;
        LinkLocked(*parent, window, topLevel);
        if (topLevel) AddSurfaceLocked(*window);
    }

    // Position and size are the resolved ones, while style still shows WS_VISIBLE and hwndParent
    // is the handle as given, even where its top-level window became the owner.
    CREATESTRUCTA create{};
    create.lpCreateParams = lpParam;
    create.hInstance = hInstance;
    create.hMenu = hMenu;
    create.hwndParent = hWndParent;
    create.cy = nHeight;
    create.cx = nWidth;
    create.y = Y;
    create.x = X;
    create.style = static_cast<LONG>(dwStyle);
    create.lpszName = lpWindowName;
    create.lpszClass = lpClassName;
    create.dwExStyle = dwExStyle;

    // A refusal here ends in WM_NCDESTROY alone; a refusal of WM_CREATE goes through
    // DestroyWindow, which sends WM_DESTROY too.
    if (!Send(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        AbandonCreation(handle);
        return nullptr;
    }
    if (Send(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }

    LPARAM size = 0, position = 0;
    {
        UserLock lock(UserMutex());
        auto window = FindWindowLocked(handle);
        if (!window) return nullptr;
        // Read afresh, as a handler may have moved or resized the window. The position is that of
        // the client area: left 10 with a left inset of 3 sends 13.
        size = MAKELPARAM(window->ClientWidth(), window->ClientHeight());
        position = MAKELPARAM(window->rect.left + window->insets.left, window->rect.top + window->insets.top);
    }
    Send(handle, WM_SIZE, SIZE_RESTORED, size);
    Send(handle, WM_MOVE, 0, position);
    if (dwStyle & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
    // The handlers of WM_SIZE, WM_MOVE or the showing may have destroyed the window, and then the
    // call returns null.
    return IsWindow(handle) ? handle : nullptr;
}
