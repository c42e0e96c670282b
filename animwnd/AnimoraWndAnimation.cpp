// The animation: a worker thread renders frame after frame on a surface of its own and
// publishes each whole frame to the off-screen surface that the paint handler copies.
#include "animwnd/AnimoraWnd.h"

int CAnimoraWnd::StartAnimation()
{
    if (!surfaceReady) return 0;

    if (IsMultiFrameGif()) {
        animationThread = reinterpret_cast<HANDLE>(
            ::_beginthreadex(nullptr, 0, &CAnimoraWnd::AnimationThreadProc, this, CREATE_SUSPENDED, nullptr));
        if (animationThread) ::ResumeThread(animationThread);
        return 0;
    }

    if (!singlePicture) return 0;
    OLE_XSIZE_HIMETRIC himetricWidth = 0;
    OLE_YSIZE_HIMETRIC himetricHeight = 0;
    singlePicture->get_Width(&himetricWidth);
    singlePicture->get_Height(&himetricHeight);
    // A GIF's single image covers only its own rectangle of the logical screen; drawn over
    // the whole screen it would be stretched.
    RECT area = {0, 0, pictureWidth, pictureHeight};
    if (isGif && singleImageArea.right > singleImageArea.left) area = singleImageArea;
    if (singlePicture->Render(surfaceDc, area.left, area.top, area.right - area.left, area.bottom - area.top, 0,
                              himetricHeight, himetricWidth, -himetricHeight, nullptr) != S_OK)
        return 0;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return 1;
}

unsigned WINAPI CAnimoraWnd::AnimationThreadProc(void* parameter)
{
    static_cast<CAnimoraWnd*>(parameter)->RunAnimation();
    return 0;
}

void CAnimoraWnd::FillWithBackColor(const RECT& area)
{
    HBRUSH brush = ::CreateSolidBrush(backColor);
    if (!brush) return;
    ::FillRect(backDc, &area, brush);
    ::DeleteObject(brush);
}

void CAnimoraWnd::RestoreSavedArea(const FrameEntry& entry)
{
    ::BitBlt(backDc, entry.left, entry.top, entry.width, entry.height, restoreDc, 0, 0, SRCCOPY);
    ::SelectObject(restoreDc, restorePrevObject);
    ::DeleteDC(restoreDc);
    restoreDc = nullptr;
    ::DeleteObject(restoreBitmap);
    restoreBitmap = nullptr;
    restorePrevObject = nullptr;
}

BOOL CAnimoraWnd::CreateBackSurface()
{
    if (backDc) return TRUE;
    // Made from surfaceDc, which the paint handler may be copying from meanwhile.
    std::lock_guard<std::mutex> guard(surfaceLock);
    backDc = ::CreateCompatibleDC(surfaceDc);
    backBitmap = ::CreateCompatibleBitmap(surfaceDc, pictureWidth, pictureHeight);
    if (!backDc || !backBitmap) {
        if (backDc) ::DeleteDC(backDc);
        if (backBitmap) ::DeleteObject(backBitmap);
        backDc = nullptr;
        backBitmap = nullptr;
        return FALSE;
    }
    backPrevObject = ::SelectObject(backDc, backBitmap);
    ::BitBlt(backDc, 0, 0, pictureWidth, pictureHeight, surfaceDc, 0, 0, SRCCOPY);
    return TRUE;
}

void CAnimoraWnd::PublishFrame()
{
    std::lock_guard<std::mutex> guard(surfaceLock);
    ::BitBlt(surfaceDc, 0, 0, pictureWidth, pictureHeight, backDc, 0, 0, SRCCOPY);
}

namespace {
RECT FrameRectangle(const FrameEntry& e) { return {e.left, e.top, e.left + e.width, e.top + e.height}; }
}  // namespace

void CAnimoraWnd::RunAnimation()
{
    const int frameCount = static_cast<int>(frames.size());
    if (frameCount == 0) return;
    // Without a surface of its own the thread could only draw where the paint handler
    // copies from: nothing plays, as when the thread cannot be started.
    if (!CreateBackSurface()) return;

    // The disposal still pending for the frame an earlier run stopped at.
    {
        const FrameEntry& e = frames[currentFrame];
        if (e.disposal == 2)
            FillWithBackColor(FrameRectangle(e));
        else if (e.disposal == 3 && restoreDc)
            RestoreSavedArea(e);
    }

    while (!exitRequested) {
        const FrameEntry& e = frames[currentFrame];
        if (e.picture) {
            if (e.disposal == 3) {
                restoreDc = ::CreateCompatibleDC(backDc);
                restoreBitmap = ::CreateCompatibleBitmap(backDc, e.width, e.height);
                if (restoreDc && restoreBitmap) {
                    restorePrevObject = ::SelectObject(restoreDc, restoreBitmap);
                    ::BitBlt(restoreDc, 0, 0, e.width, e.height, backDc, e.left, e.top, SRCCOPY);
                } else {
                    // Half a save area is no save area: drop what was made, and this frame
                    // gets no restore.
                    if (restoreDc) ::DeleteDC(restoreDc);
                    if (restoreBitmap) ::DeleteObject(restoreBitmap);
                    restoreDc = nullptr;
                    restoreBitmap = nullptr;
                }
            }

            OLE_XSIZE_HIMETRIC himetricWidth = 0;
            OLE_YSIZE_HIMETRIC himetricHeight = 0;
            e.picture->get_Width(&himetricWidth);
            e.picture->get_Height(&himetricHeight);
            const bool rendered = e.picture->Render(backDc, e.left, e.top, e.width, e.height, 0, himetricHeight,
                                                    himetricWidth, -himetricHeight, nullptr) == S_OK;
            // The disposals and the clearing before it become visible with the frame, and
            // not before: the window never shows the picture area between two frames.
            PublishFrame();
            if (rendered) ::InvalidateRect(m_hWnd, nullptr, FALSE);
            if (exitRequested) return;

            // Unsigned arithmetic that wraps: a frame without a graphic control extension
            // (delay 0xFFFFFFFF) rests for 0xFFFFFFF6 ms, until it is stopped.
            DWORD wait = e.delay < 5 ? 100 : e.delay * 10u;
            ::WaitForSingleObject(stopEvent, wait);
            if (exitRequested) return;

            if (e.disposal == 2)
                FillWithBackColor(FrameRectangle(e));
            else if (e.disposal == 3 && restoreDc)
                RestoreSavedArea(e);
        }

        if (++currentFrame == frameCount) {
            currentFrame = 0;
            FillWithBackColor(RECT{0, 0, pictureWidth, pictureHeight});
        }
    }
}
