// ShellExecuteA. Only the "open" verb (also a null verb, which means it) is known. On a real
// display the file goes to the desktop's opener; on the headless display the request is only
// recorded. Either way the request is recorded, and the call returns before any handler has
// done anything. The result follows the platform's convention: a value greater than 32 is
// success, 32 or less an error code. The show command is recorded, not acted on: the opener
// decides how the handler's window appears.
#include "platform/win32/WinShell.h"
#include "platform/shell/DocumentOpener.h"
#include "platform/shell/LaunchLog.h"
#include "platform/shell/LaunchPolicy.h"

#include <strings.h>

namespace {

constexpr INT_PTR kSuccess = 42;
constexpr INT_PTR kFileNotFound = 2;  // ERROR_FILE_NOT_FOUND
constexpr INT_PTR kNoAssociation = 31;  // SE_ERR_NOASSOC

std::optional<std::string> Text(LPCSTR text) { return text ? std::optional<std::string>(text) : std::nullopt; }

HINSTANCE Result(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

}  // namespace

HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                               INT nShowCmd)
{
    if (!lpFile || !*lpFile) return Result(kFileNotFound);
    plat::shell::RecordLaunch(
        {hwnd, Text(lpOperation), lpFile, Text(lpParameters), Text(lpDirectory), nShowCmd});
    // Verbs are case-blind on the platform ("Open" is "open").
    if (lpOperation && strcasecmp(lpOperation, "open") != 0) return Result(kNoAssociation);
    if (!plat::shell::LaunchesDocuments()) return Result(kSuccess);
    return Result(plat::shell::OpenDocument(lpFile) ? kSuccess : kFileNotFound);
}
