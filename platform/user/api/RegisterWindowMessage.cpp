/*
 * Turns a message name into a number through the atom table, refusing null or empty names with
 * ERROR_INVALID_PARAMETER.
 */
#include "platform/user/model/AtomTable.h"
#include "platform/win32/WinKernel.h"
#include "platform/win32/WinUser.h"
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

UINT WINAPI RegisterWindowMessageA(LPCSTR lpString)
{
    if (!lpString || !*lpString) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return plat::user::AddAtom(lpString);
}
