// A WaitForSingleObject made on a thread of its own, for tests that hold or release it.
#pragma once

#include "platform/win32/win32.h"

#include <atomic>
#include <thread>

class BackgroundWait {
public:
    BackgroundWait(HANDLE handle, DWORD milliseconds)
        : thread([this, handle, milliseconds] {
              threadId = GetCurrentThreadId();
              result = WaitForSingleObject(handle, milliseconds);
          })
    {
    }
    ~BackgroundWait()
    {
        if (thread.joinable()) thread.join();
    }
    BackgroundWait(const BackgroundWait&) = delete;
    BackgroundWait& operator=(const BackgroundWait&) = delete;

    // The wait's result once it has returned.
    DWORD Join()
    {
        thread.join();
        return result;
    }

    // Valid after Join.
    DWORD ThreadId() const { return threadId; }

private:
    DWORD threadId = 0;
    DWORD result = WAIT_FAILED;
    std::thread thread;  // last, so the fields exist before it starts
};
