// LoadIconA and DestroyIcon.
#include "platform/win32/WinUser.h"
#include "platform/win32/WinKernel.h"
#include "platform/core/FaultInjection.h"
#include "platform/user/model/IconLoader.h"
#include "platform/user/model/IconObject.h"

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName)
{
    if (plat::ShouldFail("LoadIconA")) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return plat::user::LoadSharedIcon(hInstance, lpIconName, false, GetSystemMetrics(SM_CXICON),
                                      GetSystemMetrics(SM_CYICON));
}

BOOL WINAPI DestroyIcon(HICON hIcon)
{
    // Every icon here is shared: it stays valid, as a shared icon does on the platform.
    if (plat::user::FindIcon(hIcon)) return TRUE;
    SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return FALSE;
}
