// The off-screen surface every picture and frame is drawn into.
#include "animwnd/AnimoraWnd.h"

#include <utility>

SIZE CAnimoraWnd::SurfaceSizeFor(int width, int height) const
{
    // With keepControlSize the window keeps its size and the surface takes its client area.
    if (!keepControlSize) return SIZE{width, height};
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(m_hWnd, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

BOOL CAnimoraWnd::CreateSurface(int width, int height)
{
    // The window takes the picture's size first; a failure below leaves it resized.
    scaled = keepControlSize != FALSE;
    const SIZE surfaceSize = SurfaceSizeFor(width, height);
    const int surfaceW = surfaceSize.cx, surfaceH = surfaceSize.cy;
    if (!scaled) {
        // A window that has the size already is left alone: nothing about it changes.
        RECT now = {0, 0, 0, 0};
        if (!::GetWindowRect(m_hWnd, &now) || now.right - now.left != width || now.bottom - now.top != height)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    }

    if (!TakeSpareSurface(surfaceW, surfaceH)) {
        DeleteSpareSurface();
        HDC windowDc = ::GetDC(m_hWnd);
        if (!windowDc) {
            lastLoadError = AnimoraLoadError::OutOfMemory;
            return FALSE;
        }
        surfaceDc = ::CreateCompatibleDC(windowDc);
        if (!surfaceDc) {
            ::ReleaseDC(m_hWnd, windowDc);
            lastLoadError = AnimoraLoadError::OutOfMemory;
            return FALSE;
        }
        // Compatible with the window, not with the fresh memory DC, whose bitmap is monochrome.
        surfaceBitmap = ::CreateCompatibleBitmap(windowDc, surfaceW, surfaceH);
        ::ReleaseDC(m_hWnd, windowDc);
        if (!surfaceBitmap) {
            ::DeleteDC(surfaceDc);
            surfaceDc = nullptr;
            // A size the display cannot make a bitmap of.
            lastLoadError = AnimoraLoadError::TooLarge;
            return FALSE;
        }
        surfacePrevObject = ::SelectObject(surfaceDc, surfaceBitmap);
    }
    surfaceWidth = surfaceW;
    surfaceHeight = surfaceH;

    // The picture's place on the surface: all of it, or the largest rectangle of the
    // picture's aspect that fits the control, centred.
    drawArea = RECT{0, 0, width, height};
    if (scaled && width > 0 && height > 0) {
        int drawW = surfaceW, drawH = ::MulDiv(height, surfaceW, width);
        if (drawH > surfaceH) {
            drawH = surfaceH;
            drawW = ::MulDiv(width, surfaceH, height);
        }
        const int left = (surfaceW - drawW) / 2, top = (surfaceH - drawH) / 2;
        drawArea = RECT{left, top, left + drawW, top + drawH};
    }

    backColor = ::GetSysColor(COLOR_BTNFACE);
    // The surface starts in the menu colour (system-colour brush form: index + 1).
    RECT all = {0, 0, surfaceW, surfaceH};
    ::FillRect(surfaceDc, &all, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1)));

    surfaceReady = TRUE;
    return TRUE;
}

CAnimoraWnd::SpareSurfaceScope::SpareSurfaceScope(CAnimoraWnd& window) : window(window) { window.KeepSurfaceAsSpare(); }

CAnimoraWnd::SpareSurfaceScope::~SpareSurfaceScope() { window.DeleteSpareSurface(); }

namespace {

// Moves a memory DC, its bitmap and the object the bitmap displaced from one set of fields to
// another, leaving the first set null.
void HandOver(HDC& fromDc, HBITMAP& fromBitmap, HGDIOBJ& fromPrevious, HDC& toDc, HBITMAP& toBitmap,
              HGDIOBJ& toPrevious)
{
    toDc = std::exchange(fromDc, nullptr);
    toBitmap = std::exchange(fromBitmap, nullptr);
    toPrevious = std::exchange(fromPrevious, nullptr);
}

}  // namespace

void CAnimoraWnd::KeepSurfaceAsSpare()
{
    if (!surfaceDc) return;
    // The animation thread draws on the surface until it has ended.
    StopAnimation();
    DeleteSpareSurface();
    HandOver(surfaceDc, surfaceBitmap, surfacePrevObject, spareDc, spareBitmap, sparePrevObject);
    spareWidth = surfaceWidth;
    spareHeight = surfaceHeight;
}

void CAnimoraWnd::DeleteSpareSurface()
{
    DeleteMemorySurface(spareDc, spareBitmap, sparePrevObject);
    spareWidth = 0;
    spareHeight = 0;
}

void CAnimoraWnd::KeepSpareSurfaceOnlyFor(int pictureWidth, int pictureHeight)
{
    if (!spareDc) return;
    const SIZE size = SurfaceSizeFor(pictureWidth, pictureHeight);
    if (size.cx != spareWidth || size.cy != spareHeight) DeleteSpareSurface();
}

bool CAnimoraWnd::TakeSpareSurface(int width, int height)
{
    if (!spareDc || spareWidth != width || spareHeight != height) return false;
    HandOver(spareDc, spareBitmap, sparePrevObject, surfaceDc, surfaceBitmap, surfacePrevObject);
    spareWidth = 0;
    spareHeight = 0;
    return true;
}

SIZE CAnimoraWnd::SurfaceExtent() const
{
    return scaled ? SIZE{surfaceWidth, surfaceHeight} : SIZE{pictureWidth, pictureHeight};
}

RECT CAnimoraWnd::ToSurface(const RECT& r) const
{
    if (!scaled || pictureWidth <= 0 || pictureHeight <= 0) return r;
    // Each edge is mapped alone, so that frames that meet on the picture meet on the surface.
    const int drawW = drawArea.right - drawArea.left, drawH = drawArea.bottom - drawArea.top;
    return RECT{drawArea.left + ::MulDiv(r.left, drawW, pictureWidth),
                drawArea.top + ::MulDiv(r.top, drawH, pictureHeight),
                drawArea.left + ::MulDiv(r.right, drawW, pictureWidth),
                drawArea.top + ::MulDiv(r.bottom, drawH, pictureHeight)};
}
