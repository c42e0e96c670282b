// The picture window object: construction, attachment, messages, stopping and release.
#include "animwnd/AnimoraWnd.h"

CAnimoraWnd::CAnimoraWnd()
{
    // Not checked: without the event every wait between frames returns at once, and the
    // thread still ends through exitRequested.
    stopEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

CAnimoraWnd::~CAnimoraWnd()
{
    ReleaseImage();
    if (stopEvent) {
        ::CloseHandle(stopEvent);
        stopEvent = nullptr;
    }
    std::vector<FrameEntry>().swap(frames);
}

BOOL CAnimoraWnd::AttachToControl(HWND window) { return SubclassWindow(window); }

LRESULT CAnimoraWnd::OnDestroy(UINT, WPARAM, LPARAM, BOOL&)
{
    StopAnimation();
    return 0;
}

LRESULT CAnimoraWnd::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    RECT update;
    if (!::GetUpdateRect(m_hWnd, &update, FALSE)) return 0;

    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (!dc) return E_FAIL;

    // The whole picture, whatever the update rectangle: the paint DC clips the copy.
    if (surfaceDc) {
        const SIZE extent = SurfaceExtent();
        std::lock_guard<std::mutex> guard(surfaceLock);
        ::BitBlt(dc, 0, 0, extent.cx, extent.cy, surfaceDc, 0, 0, SRCCOPY);
    } else {
        // No picture: the control shows as an empty one on its dialog, not what was on the
        // screen before (the picture of a load that has since failed).
        RECT client = {0, 0, 0, 0};
        ::GetClientRect(m_hWnd, &client);
        ::FillRect(dc, &client, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    }
    ::EndPaint(m_hWnd, &paint);
    return 0;
}

void CAnimoraWnd::StopAnimation()
{
    exitRequested = TRUE;
    if (animationThread) {
        // With no thread there is no wait to cut short; the reset below still leaves the
        // event clear whoever set it.
        ::SetEvent(stopEvent);
        // The thread sees the request after the render or fill it is doing. Should it not
        // have ended within the bound, the request stays in force and we keep waiting:
        // nothing it uses may be freed while it runs.
        while (::WaitForSingleObject(animationThread, 5000) == WAIT_TIMEOUT) {
        }
        ::CloseHandle(animationThread);
        animationThread = nullptr;
    }
    playing = false;
    ::ResetEvent(stopEvent);
    exitRequested = FALSE;
}

void CAnimoraWnd::DeleteMemorySurface(HDC& dc, HBITMAP& bitmap, HGDIOBJ& previous)
{
    if (!dc) return;
    // The bitmap goes back out of the DC before either is deleted.
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
    ::DeleteObject(bitmap);
    dc = nullptr;
    bitmap = nullptr;
    previous = nullptr;
}

void CAnimoraWnd::ReleaseImage()
{
    StopAnimation();

    if (singlePicture) {
        singlePicture->Release();
        singlePicture = nullptr;
    }
    for (FrameEntry& entry : frames) {
        if (entry.picture) {
            entry.picture->Release();
            entry.picture = nullptr;
        }
    }
    frames.clear();

    DeleteMemorySurface(surfaceDc, surfaceBitmap, surfacePrevObject);
    DeleteMemorySurface(restoreDc, restoreBitmap, restorePrevObject);
    DeleteMemorySurface(backDc, backBitmap, backPrevObject);

    sourceData = nullptr;
    animationThread = nullptr;
    surfaceReady = FALSE;
    exitRequested = FALSE;
    isGif = FALSE;
    colorTableBytes = 0;
    blockOffset = 0;
    currentFrame = 0;
    sourceSize = 0;
    backColor = 0xFFFFFF;
    singleImageArea = RECT{0, 0, 0, 0};
    decodedBytes = 0;
    surfaceWidth = 0;
    surfaceHeight = 0;
    drawArea = RECT{0, 0, 0, 0};
    scaled = false;
    shownFrame = 0;
    loopCount = 0;
    loopsPlayed = 0;
    loopsEnded = false;
    notifyTarget = nullptr;
}
