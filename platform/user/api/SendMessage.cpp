/*
 * Passes messages to window procedures: SendMessageA goes through the shared Send, while
 * CallWindowProcA calls the given procedure directly and returns 0 for a null one.
 */
#include "platform/user/model/MessageDelivery.h"
#include "platform/win32/WinKernel.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/model/ThreadQueues.h"
#include "platform/user/model/WindowTree.h"

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return plat::user::Send(hWnd, Msg, wParam, lParam);
}

LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}
