#include "tools/support/RunningProgram.h"

#include "platform/testing/SyntheticInput.h"

#include <vector>

namespace fixture {

RunningProgram::RunningProgram()
{
    std::promise<int> done;
    exitCode = done.get_future();
    std::promise<DWORD> started;
    auto id = started.get_future();
    thread = std::thread([done = std::move(done), started = std::move(started)]() mutable {
        started.set_value(GetCurrentThreadId());
        static char commandLine[] = "";
        done.set_value(WinMain(reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr)), nullptr, commandLine,
                               SW_SHOWDEFAULT));
    });
    uiThread = id.get();
}

RunningProgram::~RunningProgram()
{
    if (joined) return;
    // Every modal loop passes the quit on to the one outside it, so the program unwinds.
    if (exitCode.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        PostThreadMessageA(uiThread, WM_QUIT, 0, 0);
    thread.join();
}

bool RunningProgram::Settle() const { return plat::testing::WaitUntilSettled(uiThread); }

HWND RunningProgram::Window(const std::string& caption) const
{
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (!IsWindowVisible(w)) continue;
        char text[256] = {};
        GetWindowTextA(w, text, sizeof text);
        if (caption == text) return w;
    }
    return nullptr;
}

std::optional<int> RunningProgram::WaitForExit(std::chrono::milliseconds safety)
{
    if (exitCode.wait_for(safety) != std::future_status::ready) return std::nullopt;
    thread.join();
    joined = true;
    return exitCode.get();
}

POINT CentreOf(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace fixture
