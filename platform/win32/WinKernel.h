// KERNEL part of the stand-in: global memory, events and waits, threads, resources.
#pragma once

#include "platform/win32/WinTypes.h"

// Global memory.
#define GMEM_FIXED 0x0000
// A moveable block's handle is not its address, so code must go through GlobalLock to reach the
// bytes.
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_DISCARDED 0x4000
#define GMEM_INVALID_HANDLE 0x8000
// Masks the lock count out of a GlobalFlags result: 0x0102 gives 2, while the 0x0100 left above it
// is GMEM_DISCARDABLE.
#define GMEM_LOCKCOUNT 0x00FF
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
LPVOID WINAPI GlobalLock(HGLOBAL hMem);
BOOL WINAPI GlobalUnlock(HGLOBAL hMem);
// Win32 returns null here on success and the handle itself on failure, so a non-null result is the
// error case.
HGLOBAL WINAPI GlobalFree(HGLOBAL hMem);
SIZE_T WINAPI GlobalSize(HGLOBAL hMem);
UINT WINAPI GlobalFlags(HGLOBAL hMem);
HGLOBAL WINAPI GlobalHandle(LPCVOID pMem);

// Waits, events, threads.
#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_ABANDONED 0x00000080L
#define WAIT_TIMEOUT 0x00000102L
// Same bits as INFINITE, but this one is a wait's result and INFINITE is a timeout argument.
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)
#define CREATE_SUSPENDED 0x00000004
// This is 259 in decimal. A thread that returns 259 as its own exit code cannot be told from a
// running one through GetExitCodeThread, so wait on the handle instead.
#define STILL_ACTIVE 0x00000103L

HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                           LPCSTR lpName);
BOOL WINAPI SetEvent(HANDLE hEvent);
BOOL WINAPI ResetEvent(HANDLE hEvent);
DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
BOOL WINAPI CloseHandle(HANDLE hObject);
DWORD WINAPI ResumeThread(HANDLE hThread);
BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
DWORD WINAPI GetCurrentThreadId();
VOID WINAPI Sleep(DWORD dwMilliseconds);
// The 32-bit millisecond count wraps after about 49.7 days. Subtract two readings as DWORDs, which
// stays right across one wrap, rather than comparing them.
DWORD WINAPI GetTickCount();

DWORD WINAPI GetLastError();
VOID WINAPI SetLastError(DWORD dwErrCode);

// The C runtime's thread start: the routine takes its argument and returns the exit code.
typedef unsigned(WINAPI* _beginthreadex_proc_type)(void*);
uintptr_t _beginthreadex(void* security, unsigned stack_size, _beginthreadex_proc_type start_address,
                         void* arglist, unsigned initflag, unsigned* thrdaddr);

// Arithmetic.
int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator);

// Modules and resources.
#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_RCDATA MAKEINTRESOURCEA(10)
// A group type is its single-image type plus 11: 1 + 11 = 12 for cursors, and 3 + 11 = 14 for
// icons on the next line.
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_VERSION MAKEINTRESOURCEA(16)

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);
// The name comes before the type. Both are LPCSTR, so swapping them still compiles.
HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo);
DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);
LPVOID WINAPI LockResource(HGLOBAL hResData);
BOOL WINAPI FreeResource(HGLOBAL hResData);

// The entry of a program that has WinMain (linked with the stand-in's entry library).
#define SW_SHOWDEFAULT 10
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd);
