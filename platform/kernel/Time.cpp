// The system's clocks as the product sees them: milliseconds since start-up and sleeping.
#include "platform/win32/WinKernel.h"

#include <chrono>
#include <thread>

DWORD WINAPI GetTickCount()
{
    // The steady clock counts from boot on this system; the value wraps after 49.7 days
    // like the platform's.
    auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

VOID WINAPI Sleep(DWORD dwMilliseconds)
{
    if (dwMilliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    if (dwMilliseconds == INFINITE) {
        for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}
