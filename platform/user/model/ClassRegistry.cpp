#include "platform/user/model/ClassRegistry.h"

#include "platform/win32/WinKernel.h"
#include "platform/user/model/AtomTable.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/controls/ButtonControl.h"
#include "platform/user/controls/StaticControl.h"
#include "platform/user/model/DialogManager.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/Window.h"
#include "platform/user/model/WindowTree.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace plat::user {

namespace {

// The class procedure has the calling convention of a window procedure.
LRESULT CALLBACK DialogClassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefDlgProcA(hWnd, message, wParam, lParam);
}

bool IsGlobal(const WindowClass& c) { return c.system || (c.style & CS_GLOBALCLASS) != 0; }

bool Matches(const WindowClass& c, LPCSTR name)
{
    // An atom arrives as a small integer in the pointer itself, so it is compared as a number and
    // must not be read as a string.
    if (IS_INTRESOURCE(name)) return c.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    return SameName(c.name, name);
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

ClassRegistry::ClassRegistry()
{
    // The controls draw their own backgrounds; they need no class brush. Every system class
    // shows the arrow, as on the platform.
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    AddSystemClassLocked("Static", &StaticWindowProc, CS_DBLCLKS | CS_GLOBALCLASS, nullptr, kStaticExtraBytes, arrow);
    AddSystemClassLocked("Button", &ButtonWindowProc, CS_DBLCLKS | CS_GLOBALCLASS, nullptr, kButtonExtraBytes, arrow);
    // This reaches the "Button" entry through back(), so it has to stay directly after the call
    // that adds it.
    classes.back()->seeThrough = [](DWORD style) { return (style & BS_TYPEMASK) == BS_GROUPBOX; };
    // The dialog class: DefDlgProcA with the extra bytes of DWLP_*.
    AddSystemClassLocked(kDialogClass, &DialogClassProc, CS_DBLCLKS | CS_GLOBALCLASS, nullptr, kDialogExtraBytes,
                         arrow);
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

std::shared_ptr<WindowClass> ClassRegistry::FindLocked(LPCSTR name, HINSTANCE instance) const
{
    if (!name) return nullptr;
    instance = ProgramInstance(instance);
    for (const auto& c : classes)
        if (!IsGlobal(*c) && c->instance == instance && Matches(*c, name)) return c;
    return FindSharedLocked(name);
}

std::shared_ptr<WindowClass> ClassRegistry::FindSharedLocked(LPCSTR name) const
{
    if (!name) return nullptr;
    for (const auto& c : classes)
        if (!c->system && IsGlobal(*c) && Matches(*c, name)) return c;
    for (const auto& c : classes)
        if (c->system && Matches(*c, name)) return c;
    return nullptr;
}

// The instance in `windowClass` must already name a module. It is stored as given, while the
// lookups replace null through ProgramInstance before they compare.
ATOM ClassRegistry::RegisterLocked(WindowClass windowClass, DWORD& error)
{
    const bool global = (windowClass.style & CS_GLOBALCLASS) != 0;
    for (const auto& c : classes) {
        // System classes are no obstacle: a program may register its own "Button", and FindLocked
        // then returns that one ahead of the system's.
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

bool ClassRegistry::UnregisterLocked(LPCSTR name, HINSTANCE instance, DWORD& error)
{
    instance = ProgramInstance(instance);
    // A global class can be removed from any module, a local one only from its own. System classes
    // never match, so an attempt on one ends as a class that does not exist.
    auto it = std::find_if(classes.begin(), classes.end(), [&](const auto& c) {
        return !c->system && Matches(*c, name) && (IsGlobal(*c) || c->instance == instance);
    });
    if (it == classes.end()) {
        error = ERROR_CLASS_DOES_NOT_EXIST;
        return false;
    }
    // ForgetLocked lowers this count as windows leave the handle table, so the class can go once
    // its last window has been forgotten.
    if ((*it)->windowCount > 0) {
        error = ERROR_CLASS_HAS_WINDOWS;
        return false;
    }
    classes.erase(it);
    return true;
}

}  // namespace plat::user
