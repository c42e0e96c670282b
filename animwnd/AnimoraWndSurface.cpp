// The off-screen surface every picture and frame is drawn into.
#include "animwnd/AnimoraWnd.h"

BOOL CAnimoraWnd::CreateSurface(int width, int height)
{
    // The window takes the picture's size first; a failure below leaves it resized.
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);

    HDC windowDc = ::GetDC(m_hWnd);
    if (!windowDc) return FALSE;

    surfaceDc = ::CreateCompatibleDC(windowDc);
    if (!surfaceDc) {
        ::ReleaseDC(m_hWnd, windowDc);
        return FALSE;
    }
    // Compatible with the window, not with the fresh memory DC, whose bitmap is monochrome.
    surfaceBitmap = ::CreateCompatibleBitmap(windowDc, width, height);
    if (!surfaceBitmap) {
        ::ReleaseDC(m_hWnd, windowDc);
        ::DeleteDC(surfaceDc);
        surfaceDc = nullptr;
        return FALSE;
    }
    surfacePrevObject = ::SelectObject(surfaceDc, surfaceBitmap);

    backColor = ::GetSysColor(COLOR_BTNFACE);
    // The surface starts in the menu colour (system-colour brush form: index + 1).
    RECT all = {0, 0, width, height};
    ::FillRect(surfaceDc, &all, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1)));

    ::ReleaseDC(m_hWnd, windowDc);
    surfaceReady = TRUE;
    return TRUE;
}
