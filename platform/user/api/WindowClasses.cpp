// RegisterClassA, RegisterClassExA, UnregisterClassA, GetClassInfoExA and GetClassNameA.
#include "platform/user/model/ClassRegistry.h"
#include "platform/win32/WinKernel.h"
#include "platform/user/model/AtomTable.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/controls/StaticControl.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/Window.h"
#include "platform/user/model/WindowTree.h"
#include <algorithm>
#include <cstring>
#include <string_view>

using namespace plat::user;

namespace {

// Fills every field but cbSize. The class name and a textual menu name are handed out as pointers
// into c, so they last no longer than it does.
void CopyOut(const WindowClass& c, WNDCLASSEXA& out)
{
    out.style = c.style;
    out.lpfnWndProc = c.procedure;
    out.cbClsExtra = c.classExtraBytes;
    out.cbWndExtra = c.windowExtraBytes;
    out.hInstance = c.system ? nullptr : c.instance;
    out.hIcon = c.icon;
    out.hCursor = c.cursor;
    out.hbrBackground = c.background;
    // A menu is kept either as a number or as text. The number goes back as it came, and empty
    // text turns into null.
    out.lpszMenuName = c.menuNameId ? c.menuNameId : (c.menuName.empty() ? nullptr : c.menuName.c_str());
    out.lpszClassName = c.name.c_str();
    out.hIconSm = c.smallIcon;
}

ATOM Register(const WNDCLASSEXA& wc)
{
    // The order matters: null and atom values are ruled out before the name is read as a string,
    // since an atom is no readable address. A name of 255 characters passes and one of 256 is
    // refused.
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !*wc.lpszClassName || !wc.lpfnWndProc ||
        wc.cbClsExtra < 0 || wc.cbWndExtra < 0 || std::strlen(wc.lpszClassName) > 255) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowClass c;
    c.name = wc.lpszClassName;
    c.style = wc.style;
    c.procedure = wc.lpfnWndProc;
    c.classExtraBytes = wc.cbClsExtra;
    c.windowExtraBytes = wc.cbWndExtra;
    c.instance = ProgramInstance(wc.hInstance);
    c.icon = wc.hIcon;
    c.smallIcon = wc.hIconSm;
    c.cursor = wc.hCursor;
    c.background = wc.hbrBackground;
    // A null menu name also counts as a number here, so the assignment to menuName below never
    // gets a null pointer.
    if (IS_INTRESOURCE(wc.lpszMenuName)) {
        c.menuNameId = wc.lpszMenuName;
    } else {
        c.menuName = wc.lpszMenuName;
    }
    DWORD error = ERROR_SUCCESS;
    ATOM atom;
    {
        // The class is built before the lock is taken, so the lock covers just the registry call.
        // A failure comes back in error and is reported once the lock is released.
        UserLock lock(UserMutex());
        atom = ClassRegistry::Get().RegisterLocked(std::move(c), error);
    }
    if (!atom) SetLastError(error);
    return atom;
}

}  // namespace

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass)
{
    if (!lpWndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Zeroing leaves hIconSm null, a field WNDCLASSA does not have.
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = lpWndClass->style;
    wc.lpfnWndProc = lpWndClass->lpfnWndProc;
    wc.cbClsExtra = lpWndClass->cbClsExtra;
    wc.cbWndExtra = lpWndClass->cbWndExtra;
    wc.hInstance = lpWndClass->hInstance;
    wc.hIcon = lpWndClass->hIcon;
    wc.hCursor = lpWndClass->hCursor;
    wc.hbrBackground = lpWndClass->hbrBackground;
    wc.lpszMenuName = lpWndClass->lpszMenuName;
    wc.lpszClassName = lpWndClass->lpszClassName;
    return Register(wc);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* lpWndClass)
{
    if (!lpWndClass || lpWndClass->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(*lpWndClass);
}

BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance)
{
    if (!lpClassName) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    DWORD error = ERROR_SUCCESS;
    bool done;
    {
        UserLock lock(UserMutex());
        done = ClassRegistry::Get().UnregisterLocked(lpClassName, hInstance, error);
    }
    if (!done) SetLastError(error);
    return done ? TRUE : FALSE;
}

BOOL WINAPI GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpszClass, WNDCLASSEXA* lpwcx)
{
    if (!lpwcx) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    UserLock lock(UserMutex());
    // Without an instance the lookup is for the classes the system defines, as documented: a
    // program's own local class needs its module's instance.
    auto c = hInstance ? ClassRegistry::Get().FindLocked(lpszClass, hInstance)
                       : ClassRegistry::Get().FindSharedLocked(lpszClass);
    if (!c) {
        UnlockAndFail(lock, ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // The class name points into the registry, as the platform's points into its own
    // memory: valid while the class stays registered.
    CopyOut(*c, *lpwcx);
    return c->atom;
}

int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    UserLock lock(UserMutex());
    auto window = FindWindowOrUnlockAndFail(lock, hWnd);
    if (!window) return 0;
    if (!lpClassName || nMaxCount <= 0) return 0;
    const std::string& name = window->windowClass->name;
    // One place is kept for the terminator. For the name "Button" and nMaxCount 4, n is min(6, 3)
    // = 3: "But" is copied and 3 returned. The test above keeps n from becoming negative.
    const int n = std::min(static_cast<int>(name.size()), nMaxCount - 1);
    std::memcpy(lpClassName, name.data(), static_cast<std::size_t>(n));
    lpClassName[n] = '\0';
    return n;
}
