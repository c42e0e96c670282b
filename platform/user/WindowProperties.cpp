// Window properties: named handles attached to a window. Names compare without regard to
// case; an atom (MAKEINTATOM) names a property by its number.
#include "../api/WinKernel.h"
#include "AtomTable.h"
#include "UserLock.h"
#include "WindowTree.h"

#include <algorithm>
#include <string>

using namespace plat::user;

namespace {

// An atom becomes text, so MAKEINTATOM(42) and the string "#42" name the same property. Null must
// be ruled out first: it would count as an atom and become "#0".
std::string PropertyName(LPCSTR name)
{
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    return name;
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
    auto window = FindWindowLocked(hWnd);
    if (!window) {
        lock.unlock();
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A known name has its data replaced, so a window holds at most one entry for each name.
    // RemovePropA relies on this by erasing just the first match.
    for (auto& p : window->properties) {
        if (SameName(p.name, name)) {
            p.data = hData;
            return TRUE;
        }
    }
    window->properties.push_back(WindowProperty{name, hData});
    return TRUE;
}

// Null can mean no such window, no such property or a property stored with null data; the result
// does not tell them apart.
HANDLE WINAPI GetPropA(HWND hWnd, LPCSTR lpString)
{
    if (!lpString) return nullptr;
    const std::string name = PropertyName(lpString);
    UserLock lock(UserMutex());
    auto window = FindWindowLocked(hWnd);
    if (!window) return nullptr;
    for (const auto& p : window->properties)
        if (SameName(p.name, name)) return p.data;
    return nullptr;
}

HANDLE WINAPI RemovePropA(HWND hWnd, LPCSTR lpString)
{
    if (!lpString) return nullptr;
    const std::string name = PropertyName(lpString);
    UserLock lock(UserMutex());
    auto window = FindWindowLocked(hWnd);
    if (!window) return nullptr;
    auto it = std::find_if(window->properties.begin(), window->properties.end(),
                           [&](const WindowProperty& p) { return SameName(p.name, name); });
    if (it == window->properties.end()) return nullptr;
    // The handle is read before the erase, which invalidates the iterator. The caller gets it
    // back; nothing here closes or frees it.
    HANDLE data = it->data;
    window->properties.erase(it);
    return data;
}
