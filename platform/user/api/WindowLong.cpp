// The window longs: GWLP_* fields of the window and, at indexes from 0, the class's extra
// window bytes (where the dialog manager keeps DWLP_*).
#include "platform/win32/WinKernel.h"
#include "platform/core/RectMath.h"
#include "platform/user/model/Invalidation.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowComposer.h"
#include "platform/user/model/WindowTree.h"

#include <cstring>

using namespace plat::user;

namespace {

enum class Width { Long, Pointer };

// Indexes whose value is a pointer: out of reach of the 32-bit calls on a 64-bit build.
bool HoldsPointer(int index)
{
    return index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT;
}

bool ExtraSlot(const Window& window, int index, std::size_t size)
{
    return index >= 0 && static_cast<std::size_t>(index) + size <= window.extraBytes.size();
}

bool Read(const Window& window, int index, std::size_t size, LONG_PTR& value)
{
    switch (index) {
    case GWLP_WNDPROC: value = reinterpret_cast<LONG_PTR>(window.procedure); return true;
    case GWLP_HINSTANCE: value = reinterpret_cast<LONG_PTR>(window.instance); return true;
    case GWLP_HWNDPARENT:
        value = reinterpret_cast<LONG_PTR>(window.IsTopLevel() ? window.owner : window.parent->handle);
        return true;
    case GWLP_ID: value = window.id; return true;
    case GWL_STYLE: value = static_cast<LONG>(window.style); return true;
    case GWL_EXSTYLE: value = static_cast<LONG>(window.exStyle); return true;
    case GWLP_USERDATA: value = window.userData; return true;
    default:
        if (!ExtraSlot(window, index, size)) return false;
        if (size == sizeof(LONG)) {
            LONG v;
            std::memcpy(&v, window.extraBytes.data() + index, sizeof v);
            value = v;
        } else {
            std::memcpy(&value, window.extraBytes.data() + index, sizeof value);
        }
        return true;
    }
}

// Writes the value; false when the index is none of the window's.
bool Write(Window& window, int index, std::size_t size, LONG_PTR value)
{
    switch (index) {
    case GWLP_WNDPROC:
        // A null procedure is refused, as the platform refuses it.
        if (!value) return false;
        window.procedure = reinterpret_cast<WNDPROC>(value);
        return true;
    case GWLP_HINSTANCE: window.instance = reinterpret_cast<HINSTANCE>(value); return true;
    case GWLP_HWNDPARENT: {
        // Changes the owner of a top-level window; a child's parent stays.
        if (!window.IsTopLevel()) return true;
        auto owner = FindWindowLocked(reinterpret_cast<HWND>(value));
        window.owner = owner && !owner->isDesktop ? TopLevelOfLocked(*owner).handle : nullptr;
        return true;
    }
    case GWLP_ID: window.id = value; return true;
    case GWL_STYLE: {
        // The visibility bit takes effect at once; frame styles with SWP_FRAMECHANGED.
        const bool wasShown = IsVisibleLocked(window);
        window.style = static_cast<DWORD>(value);
        const bool shown = IsVisibleLocked(window);
        if (wasShown == shown) return true;
        if (shown) {
            InvalidateTreeLocked(window);
        } else {
            ForgetUpdatesLocked(window);
        }
        if (window.IsTopLevel()) {
            ConfigureSurfaceLocked(window);
        } else {
            PresentTopLevelAreaLocked(TopLevelOfLocked(window),
                                      plat::Offset(window.rect, OffsetInTopLevelLocked(*window.parent)));
        }
        return true;
    }
    case GWL_EXSTYLE: window.exStyle = static_cast<DWORD>(value); return true;
    case GWLP_USERDATA: window.userData = value; return true;
    default:
        if (!ExtraSlot(window, index, size)) return false;
        if (size == sizeof(LONG)) {
            const LONG v = static_cast<LONG>(value);
            std::memcpy(window.extraBytes.data() + index, &v, sizeof v);
        } else {
            std::memcpy(window.extraBytes.data() + index, &value, sizeof value);
        }
        return true;
    }
}

LONG_PTR Get(HWND hWnd, int index, std::size_t size)
{
    UserLock lock(UserMutex());
    const Window* window = WindowLocked(hWnd);
    DWORD error = ERROR_SUCCESS;
    LONG_PTR value = 0;
    if (!window) {
        error = ERROR_INVALID_WINDOW_HANDLE;
    } else if (size < sizeof(LONG_PTR) && HoldsPointer(index)) {
        error = ERROR_INVALID_INDEX;
    } else if (!Read(*window, index, size, value)) {
        error = ERROR_INVALID_INDEX;
    }
    lock.unlock();
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return 0;
    }
    return value;
}

LONG_PTR Set(HWND hWnd, int index, std::size_t size, LONG_PTR value)
{
    UserLock lock(UserMutex());
    Window* window = WindowLocked(hWnd);
    DWORD error = ERROR_SUCCESS;
    LONG_PTR previous = 0;
    if (!window || window->isDesktop) {
        error = window ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE;
    } else if ((size < sizeof(LONG_PTR) && HoldsPointer(index)) || !Read(*window, index, size, previous) ||
               !Write(*window, index, size, value)) {
        error = (index == GWLP_WNDPROC && !value) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_INDEX;
        previous = 0;
    }
    lock.unlock();
    // The platform leaves the last error alone on success, so a caller tells a previous
    // value of 0 from a failure by clearing it first.
    if (error != ERROR_SUCCESS) SetLastError(error);
    return previous;
}

}  // namespace

LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    return Set(hWnd, nIndex, sizeof(LONG_PTR), dwNewLong);
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex) { return Get(hWnd, nIndex, sizeof(LONG_PTR)); }

LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong)
{
    return static_cast<LONG>(Set(hWnd, nIndex, sizeof(LONG), dwNewLong));
}

LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex) { return static_cast<LONG>(Get(hWnd, nIndex, sizeof(LONG))); }
