/*
 * Keeps the window classes and answers the Win32 calls that register, remove and describe them.
 * Both registering calls bring their input to one WNDCLASSEXA form, which is checked and copied
 * into a WindowClass before the USER lock is taken; the registry then looks for clashes and adds
 * an atom. The list is shared by threads, so the exported calls reach it only under that lock. A
 * class counts its windows, and that count blocks its removal.
 */
#include "ClassRegistry.h"

#include "../api/WinKernel.h"
#include "AtomTable.h"
#include "CallFailure.h"
#include "StaticControl.h"
#include "UserLock.h"
#include "Window.h"
#include "WindowTree.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace plat::user {

namespace {

bool IsGlobal(const WindowClass& c) { return c.system || (c.style & CS_GLOBALCLASS) != 0; }

// A name may be a string or an atom packed into the pointer, and an atom is compared by number.
// Callers rule out null first, since it would pass for atom 0.
bool Matches(const WindowClass& c, LPCSTR name)
{
    if (IS_INTRESOURCE(name)) return c.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    return SameName(c.name, name);
}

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
    // An id wins over a string, and an empty menu name reads back as null.
    out.lpszMenuName = c.menuNameId ? c.menuNameId : (c.menuName.empty() ? nullptr : c.menuName.c_str());
    out.lpszClassName = c.name.c_str();
    out.hIconSm = c.smallIcon;
}

ATOM Register(const WNDCLASSEXA& wc)
{
    // A new class needs a real string name of 1 to 255 characters; an atom is refused here
    // although lookups accept one.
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
    // Null also counts as a resource id, so a class without a menu takes this branch and the
    // string is never assigned from null.
    if (IS_INTRESOURCE(wc.lpszMenuName)) {
        c.menuNameId = wc.lpszMenuName;
    } else {
        c.menuName = wc.lpszMenuName;
    }
    DWORD error = ERROR_SUCCESS;
    ATOM atom;
    {
        UserLock lock(UserMutex());
        atom = ClassRegistry::Get().RegisterLocked(std::move(c), error);
    }
    // The error travels out in a variable so that SetLastError runs after the lock is released.
    if (!atom) SetLastError(error);
    return atom;
}

}  // namespace

HINSTANCE ProgramInstance(HINSTANCE instance)
{
    return instance ? instance : reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr));
}

ClassRegistry& ClassRegistry::Get()
{
    static ClassRegistry* registry = new ClassRegistry;  // outlives static destructors
    return *registry;
}

// Runs inside the first Get(), which the callers make under the USER lock; that is what lets it
// use a Locked method.
ClassRegistry::ClassRegistry()
{
    // The static control draws its own background; it needs no class brush.
    AddSystemClassLocked("Static", &StaticWindowProc, CS_DBLCLKS | CS_GLOBALCLASS, nullptr);
}

void ClassRegistry::AddSystemClassLocked(const char* name, WNDPROC procedure, UINT style, HBRUSH background,
                                         int windowExtraBytes, HCURSOR cursor)
{
    auto c = std::make_shared<WindowClass>();
    c->windowExtraBytes = windowExtraBytes;
    c->cursor = cursor;
    c->name = name;
    c->atom = AddAtom(name);
    c->style = style;
    c->procedure = procedure;
    c->background = background;
    c->system = true;
    classes.push_back(std::move(c));
}

// Searches in three passes: classes local to the instance, then the program's global ones, then
// system classes. A program's own "Static" therefore hides the system one, whatever the order of
// registration.
std::shared_ptr<WindowClass> ClassRegistry::FindLocked(LPCSTR name, HINSTANCE instance) const
{
    if (!name) return nullptr;
    instance = ProgramInstance(instance);
    for (const auto& c : classes)
        if (!IsGlobal(*c) && c->instance == instance && Matches(*c, name)) return c;
    for (const auto& c : classes)
        if (!c->system && IsGlobal(*c) && Matches(*c, name)) return c;
    for (const auto& c : classes)
        if (c->system && Matches(*c, name)) return c;
    return nullptr;
}

// Two modules may each keep a local "Foo", but a global "Foo" is refused while either exists.
// System classes are passed over, so their names can be taken again. The atom is added only after
// the clash check, so a refused name adds none.
ATOM ClassRegistry::RegisterLocked(WindowClass windowClass, DWORD& error)
{
    const bool global = (windowClass.style & CS_GLOBALCLASS) != 0;
    for (const auto& c : classes) {
        if (c->system || !SameName(c->name, windowClass.name)) continue;
        // A global class of the name clashes with any other; a local one with its module's.
        if (global || IsGlobal(*c) || c->instance == windowClass.instance) {
            error = ERROR_CLASS_ALREADY_EXISTS;
            return 0;
        }
    }
    windowClass.atom = AddAtom(windowClass.name);
    if (!windowClass.atom) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        return 0;
    }
    classes.push_back(std::make_shared<WindowClass>(std::move(windowClass)));
    return classes.back()->atom;
}

// System classes never match, so trying to remove one reports that it does not exist. Erasing is
// refused while windows still use the class.
bool ClassRegistry::UnregisterLocked(LPCSTR name, HINSTANCE instance, DWORD& error)
{
    instance = ProgramInstance(instance);
    auto it = std::find_if(classes.begin(), classes.end(), [&](const auto& c) {
        return !c->system && Matches(*c, name) && (IsGlobal(*c) || c->instance == instance);
    });
    if (it == classes.end()) {
        error = ERROR_CLASS_DOES_NOT_EXIST;
        return false;
    }
    if ((*it)->windowCount > 0) {
        error = ERROR_CLASS_HAS_WINDOWS;
        return false;
    }
    classes.erase(it);
    return true;
}

}  // namespace plat::user

using namespace plat::user;

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass)
{
    if (!lpWndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The fields the older structure lacks stay zero, so the class gets no small icon.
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
    auto c = ClassRegistry::Get().FindLocked(lpszClass, hInstance);
    if (!c) {
        UnlockAndFail(lock, ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // The class name points into the registry, as the platform's points into its own
    // memory: valid while the class stays registered.
    CopyOut(*c, *lpwcx);
    // Any nonzero value means success; RegisterLocked never stores a class with atom 0.
    return c->atom;
}

int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    UserLock lock(UserMutex());
    auto window = FindWindowOrFail(lock, hWnd);
    if (!window) return 0;
    if (!lpClassName || nMaxCount <= 0) return 0;
    const std::string& name = window->windowClass->name;
    // One byte is kept for the terminator: "Static" with nMaxCount 4 copies "Sta" and returns 3;
    // with nMaxCount 1 it gives an empty string and 0.
    const int n = std::min(static_cast<int>(name.size()), nMaxCount - 1);
    std::memcpy(lpClassName, name.data(), static_cast<std::size_t>(n));
    lpClassName[n] = '\0';
    return n;
}
