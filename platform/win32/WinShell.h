// The shell's document launcher.
#pragma once

#include "platform/win32/WinTypes.h"

// By Win32 convention a result above 32 means success, not a handle.
HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, INT nShowCmd);
