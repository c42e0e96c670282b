// DrawIcon and DrawIconEx.
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinKernel.h"
#include "platform/win32/WinUser.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/MaskedImage.h"
#include "platform/gdi/Raster.h"
#include "platform/user/model/IconObject.h"

BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                       HBRUSH hbrFlickerFreeDraw, UINT diFlags)
{
    (void)istepIfAniCur;  // no icon here is animated: every step is the one image
    if (plat::ShouldFail("DrawIconEx")) return FALSE;
    auto& table = plat::HandleTable::Get();
    auto dc = table.Find<plat::gdi::DeviceContext>(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto image = plat::user::IconImageOf(hIcon);
    if (!image) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    // A zero size is the image's own, or with DI_DEFAULTSIZE the system's size for the kind.
    const bool systemSize = diFlags & DI_DEFAULTSIZE;
    if (cxWidth == 0) cxWidth = systemSize ? GetSystemMetrics(image->cursor ? SM_CXCURSOR : SM_CXICON) : image->width;
    if (cyWidth == 0) cyWidth = systemSize ? GetSystemMetrics(image->cursor ? SM_CYCURSOR : SM_CYICON) : image->height;

    const plat::gdi::Canvas canvas = dc->Snapshot();
    // The platform draws into a bitmap filled with the brush and copies that: the same pixels
    // as filling first and drawing over it.
    if (hbrFlickerFreeDraw) {
        auto brush = table.Find<plat::gdi::Brush>(hbrFlickerFreeDraw);
        if (!brush) return FALSE;
        if (!brush->Hollow())
            plat::gdi::FillBox(canvas, plat::gdi::Box{xLeft, yTop, std::int64_t{xLeft} + cxWidth, std::int64_t{yTop} + cyWidth},
                               brush->Color());
    }
    unsigned parts = 0;
    if (diFlags & DI_MASK) parts |= plat::gdi::kMaskPart;
    if (diFlags & DI_IMAGE) parts |= plat::gdi::kImagePart;
    plat::gdi::DrawMaskedImage(canvas, xLeft, yTop, cxWidth, cyWidth, image->Drawable(), parts);
    return TRUE;
}

BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon)
{
    return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_COMPAT | DI_DEFAULTSIZE);
}
