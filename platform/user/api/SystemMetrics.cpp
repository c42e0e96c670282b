// GetSystemMetrics and SystemParametersInfoA: what the display and the window layout say.
#include "platform/win32/WinKernel.h"
#include "platform/win32/WinUser.h"
#include "platform/user/model/InputRouter.h"
#include "platform/user/model/Screen.h"
#include "platform/user/model/NonClientLayout.h"

int WINAPI GetSystemMetrics(int nIndex)
{
    switch (nIndex) {
    case SM_CXSCREEN: return plat::user::Screen().ScreenSize().cx;
    case SM_CYSCREEN: return plat::user::Screen().ScreenSize().cy;
    case SM_CYCAPTION: return plat::user::kCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER: return plat::user::kBorderWidth;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return plat::user::kFrameWidth;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXDOUBLECLK: return plat::user::kDoubleClickWidth;
    case SM_CYDOUBLECLK: return plat::user::kDoubleClickHeight;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    default: return 0;
    }
}

BOOL WINAPI SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni)
{
    (void)uiParam;
    (void)fWinIni;
    // The work area is the one action answered. The null test has to come before the write below,
    // which goes straight through pvParam as a RECT.
    if (uiAction != SPI_GETWORKAREA || !pvParam) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *static_cast<RECT*>(pvParam) = plat::user::Screen().WorkArea();
    return TRUE;
}
