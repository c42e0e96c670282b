// ShellExecuteA. On a display with no desktop behind it the request is recorded, not run.
// The result follows the platform's convention: a value greater than 32 is success, 32 or
// less an error code (2, ERROR_FILE_NOT_FOUND, for no file at all).
#include "platform/win32/WinShell.h"
#include "platform/shell/LaunchLog.h"

#include <mutex>

namespace plat::shell {

namespace {

std::mutex& LogMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::vector<LaunchRequest>& LogLocked()
{
    static auto* log = new std::vector<LaunchRequest>;
    return *log;
}

std::optional<std::string> Text(LPCSTR text) { return text ? std::optional<std::string>(text) : std::nullopt; }

}  // namespace

std::vector<LaunchRequest> RecordedLaunches()
{
    std::lock_guard lock(LogMutex());
    return LogLocked();
}

void ClearRecordedLaunches()
{
    std::lock_guard lock(LogMutex());
    LogLocked().clear();
}

}  // namespace plat::shell

HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                               INT nShowCmd)
{
    if (!lpFile || !*lpFile) return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(2));
    {
        std::lock_guard lock(plat::shell::LogMutex());
        plat::shell::LogLocked().push_back({hwnd, plat::shell::Text(lpOperation), lpFile,
                                           plat::shell::Text(lpParameters), plat::shell::Text(lpDirectory),
                                           nShowCmd});
    }
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}
