// LoadCursorA and DestroyCursor.
#include "platform/win32/WinUser.h"
#include "platform/win32/WinKernel.h"
#include "platform/core/FaultInjection.h"
#include "platform/user/model/IconLoader.h"
#include "platform/user/model/IconObject.h"

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    if (plat::ShouldFail("LoadCursorA")) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return plat::user::LoadSharedIcon(hInstance, lpCursorName, true, GetSystemMetrics(SM_CXCURSOR),
                                      GetSystemMetrics(SM_CYCURSOR));
}

BOOL WINAPI DestroyCursor(HCURSOR hCursor)
{
    // Every cursor here is shared: it stays valid, as a shared cursor does on the platform.
    if (plat::user::FindIcon(hCursor)) return TRUE;
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return FALSE;
}
