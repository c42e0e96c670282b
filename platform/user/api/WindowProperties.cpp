// Window properties: named handles attached to a window. Names compare without regard to
// case; an atom (MAKEINTATOM) names a property by its number.
#include "platform/win32/WinKernel.h"
#include "platform/user/model/AtomTable.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowTree.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace plat::user;

namespace {

std::string PropertyName(LPCSTR name)
{
    if (!IS_INTRESOURCE(name)) return name;
    // Appended rather than concatenated to a literal, which GCC 12 misreads at -O3 (-Wrestrict).
    std::string atom = "#";
    atom += std::to_string(reinterpret_cast<ULONG_PTR>(name));
    return atom;
}

using PropertyIt = std::vector<WindowProperty>::iterator;

PropertyIt FindProperty(Window& window, const std::string& name)
{
    return std::find_if(window.properties.begin(), window.properties.end(),
                        [&](const WindowProperty& p) { return SameName(p.name, name); });
}

// Runs `use` under the lock on a property that exists. Reading and removing set no last
// error: a missing name, window or property is a plain null.
template <typename Use>
HANDLE OnProperty(HWND hWnd, LPCSTR lpString, Use use)
{
    if (!lpString) return nullptr;
    const std::string name = PropertyName(lpString);
    UserLock lock(UserMutex());
    auto window = FindWindowLocked(hWnd);
    if (!window) return nullptr;
    auto it = FindProperty(*window, name);
    if (it == window->properties.end()) return nullptr;
    return use(*window, it);
}

}  // namespace

BOOL WINAPI SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData)
{
    if (!lpString) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string name = PropertyName(lpString);
    UserLock lock(UserMutex());
    auto window = FindWindowOrUnlockAndFail(lock, hWnd);
    if (!window) return FALSE;
    if (auto it = FindProperty(*window, name); it != window->properties.end()) {
        it->data = hData;
    } else {
        window->properties.push_back(WindowProperty{name, hData});
    }
    return TRUE;
}

HANDLE WINAPI GetPropA(HWND hWnd, LPCSTR lpString)
{
    return OnProperty(hWnd, lpString, [](Window&, PropertyIt it) { return it->data; });
}

HANDLE WINAPI RemovePropA(HWND hWnd, LPCSTR lpString)
{
    return OnProperty(hWnd, lpString, [](Window& window, PropertyIt it) {
        HANDLE data = it->data;
        window.properties.erase(it);
        return data;
    });
}
