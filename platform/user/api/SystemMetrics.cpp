// GetSystemMetrics and SystemParametersInfoA: what the display and the window layout say.
#include "platform/win32/WinKernel.h"
#include "platform/win32/WinUser.h"
#include "platform/gdi/LogicalDpi.h"
#include "platform/user/model/InputRouter.h"
#include "platform/user/model/Screen.h"
#include "platform/user/model/NonClientLayout.h"

int WINAPI GetSystemMetrics(int nIndex)
{
    using namespace plat::user;
    // The frame's, the caption's and the icons' metrics are in pixels of the logical DPI, as
    // the platform answers a program aware of the system DPI; the display opens first, as
    // it decides the DPI. Cursors keep their pixels, as the program's cursors are drawn.
    const auto scaled = [](int pixelsAt96) {
        Screen();
        return ScaledToDpi(pixelsAt96, plat::gdi::LogicalDpi());
    };
    switch (nIndex) {
    case SM_CXSCREEN: return Screen().ScreenSize().cx;
    case SM_CYSCREEN: return Screen().ScreenSize().cy;
    case SM_CYCAPTION: return scaled(kCaptionHeight);
    case SM_CXBORDER:
    case SM_CYBORDER: return scaled(kBorderWidth);
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME: return scaled(kFrameWidth);
    case SM_CXICON:
    case SM_CYICON: return scaled(kIconSize);
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXDOUBLECLK: return kDoubleClickWidth;
    case SM_CYDOUBLECLK: return kDoubleClickHeight;
    case SM_CXSMICON:
    case SM_CYSMICON: return scaled(kSmallIconSize);
    default: return 0;
    }
}

BOOL WINAPI SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni)
{
    (void)uiParam;
    (void)fWinIni;
    if (uiAction != SPI_GETWORKAREA || !pvParam) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *static_cast<RECT*>(pvParam) = plat::user::Screen().WorkArea();
    return TRUE;
}
