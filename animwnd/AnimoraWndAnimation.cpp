// The animation: a worker thread renders frame after frame into the surface.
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
    ::FillRect(surfaceDc, &area, brush);
    ::DeleteObject(brush);
}

void CAnimoraWnd::RestoreSavedArea(const FrameEntry& entry)
{
    ::BitBlt(surfaceDc, entry.left, entry.top, entry.width, entry.height, restoreDc, 0, 0, SRCCOPY);
    ::SelectObject(restoreDc, restorePrevObject);
    ::DeleteDC(restoreDc);
    restoreDc = nullptr;
    ::DeleteObject(restoreBitmap);
    restoreBitmap = nullptr;
    restorePrevObject = nullptr;
}

namespace {
RECT FrameRectangle(const FrameEntry& e) { return {e.left, e.top, e.left + e.width, e.top + e.height}; }
}  // namespace

void CAnimoraWnd::RunAnimation()
{
    const int frameCount = static_cast<int>(frames.size());
    if (frameCount == 0) return;

    // The surface is the paint handler's only between a render and the end of its frame's
    // delay: from a disposal (and the clearing after the last frame) through the next frame's
    // save and render, the window could be shown a picture that is no frame.
    std::unique_lock<std::mutex> surface(surfaceLock);

    // The disposal still pending for the frame an earlier run stopped at.
    {
        const FrameEntry& e = frames[currentFrame];
        if (e.disposal == 2)
            FillWithBackColor(FrameRectangle(e));
        else if (e.disposal == 3 && restoreDc)
            RestoreSavedArea(e);
    }

    // Whether a frame of the current round had a picture to render.
    bool rendering = false;
    while (!exitRequested) {
        const FrameEntry& e = frames[currentFrame];
        if (e.picture) {
            rendering = true;
            if (e.disposal == 3) {
                restoreDc = ::CreateCompatibleDC(surfaceDc);
                restoreBitmap = ::CreateCompatibleBitmap(surfaceDc, e.width, e.height);
                if (restoreDc && restoreBitmap) {
                    restorePrevObject = ::SelectObject(restoreDc, restoreBitmap);
                    ::BitBlt(restoreDc, 0, 0, e.width, e.height, surfaceDc, e.left, e.top, SRCCOPY);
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
            const bool rendered = e.picture->Render(surfaceDc, e.left, e.top, e.width, e.height, 0, himetricHeight,
                                                    himetricWidth, -himetricHeight, nullptr) == S_OK;
            surface.unlock();
            if (rendered) ::InvalidateRect(m_hWnd, nullptr, FALSE);
            if (exitRequested) return;

            // Unsigned arithmetic that wraps: a frame without a graphic control extension
            // (delay 0xFFFFFFFF) rests for 0xFFFFFFF6 ms, until it is stopped.
            DWORD wait = e.delay < 5 ? 100 : e.delay * 10u;
            ::WaitForSingleObject(stopEvent, wait);
            if (exitRequested) return;

            surface.lock();
            if (e.disposal == 2)
                FillWithBackColor(FrameRectangle(e));
            else if (e.disposal == 3 && restoreDc)
                RestoreSavedArea(e);
        }

        if (++currentFrame == frameCount) {
            currentFrame = 0;
            FillWithBackColor(RECT{0, 0, pictureWidth, pictureHeight});
            // A round without a single picture never lets go of the surface on its own; the
            // empty picture area is what it shows.
            if (!rendering) {
                surface.unlock();
                surface.lock();
            }
            rendering = false;
        }
    }
}
