// The animation: a worker thread renders frame after frame on a surface of its own and
// publishes each whole frame to the off-screen surface that the paint handler copies.
#include "animwnd/AnimoraWnd.h"
#include "animwnd/GifDisposal.h"

namespace {
RECT FrameRectangle(const FrameEntry& e) { return {e.left, e.top, e.left + e.width, e.top + e.height}; }
}  // namespace

UINT CAnimoraWnd::FrameShownMessage() { return ::RegisterWindowMessageA("AnimoraWnd.FrameShown"); }

UINT CAnimoraWnd::LoopsEndedMessage() { return ::RegisterWindowMessageA("AnimoraWnd.LoopsEnded"); }

int CAnimoraWnd::StartAnimation()
{
    // A second thread would draw on the same surfaces, and the first one's handle be lost.
    if (playing) return 1;
    // With no window the thread would draw for nothing and invalidate every window there is.
    if (!surfaceReady || !m_hWnd) return 0;

    if (IsMultiFrameGif()) {
        // A thread that ended by itself on the last of its counted loops still has its handle.
        if (animationThread) StopAnimation();
        if (loopsEnded) {
            // The counted loops are played again from the first frame.
            loopsEnded = false;
            loopsPlayed = 0;
            currentFrame = 0;
        }
        notifyTarget = notifyParent ? ::GetParent(m_hWnd) : nullptr;
        if (notifyTarget) {
            frameShownMessage = FrameShownMessage();
            loopsEndedMessage = LoopsEndedMessage();
        }
        playing = true;
        animationThread = reinterpret_cast<HANDLE>(
            ::_beginthreadex(nullptr, 0, &CAnimoraWnd::AnimationThreadProc, this, CREATE_SUSPENDED, nullptr));
        if (animationThread)
            ::ResumeThread(animationThread);
        else
            playing = false;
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
    area = ToSurface(area);
    if (singlePicture->Render(surfaceDc, area.left, area.top, area.right - area.left, area.bottom - area.top, 0,
                              himetricHeight, himetricWidth, -himetricHeight, nullptr) != S_OK)
        return 0;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return 1;
}

unsigned WINAPI CAnimoraWnd::AnimationThreadProc(void* parameter)
{
    auto* window = static_cast<CAnimoraWnd*>(parameter);
    window->RunAnimation();
    window->playing = false;
    return 0;
}

void CAnimoraWnd::Notify(UINT message, int frame)
{
    // Posted, never sent: the thread must not wait for the user interface thread, which may be
    // waiting for it in StopAnimation.
    if (notifyTarget) ::PostMessageA(notifyTarget, message, static_cast<WPARAM>(frame), reinterpret_cast<LPARAM>(m_hWnd));
}

void CAnimoraWnd::FillWithBackColor(const RECT& pictureArea)
{
    HBRUSH brush = ::CreateSolidBrush(backColor);
    if (!brush) return;
    const RECT area = ToSurface(pictureArea);
    ::FillRect(backDc, &area, brush);
    ::DeleteObject(brush);
}

void CAnimoraWnd::RestoreSavedArea(const FrameEntry& entry)
{
    const RECT r = ToSurface(FrameRectangle(entry));
    ::BitBlt(backDc, r.left, r.top, r.right - r.left, r.bottom - r.top, restoreDc, 0, 0, SRCCOPY);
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
    const SIZE extent = SurfaceExtent();
    backDc = ::CreateCompatibleDC(surfaceDc);
    backBitmap = ::CreateCompatibleBitmap(surfaceDc, extent.cx, extent.cy);
    if (!backDc || !backBitmap) {
        if (backDc) ::DeleteDC(backDc);
        if (backBitmap) ::DeleteObject(backBitmap);
        backDc = nullptr;
        backBitmap = nullptr;
        return FALSE;
    }
    backPrevObject = ::SelectObject(backDc, backBitmap);
    ::BitBlt(backDc, 0, 0, extent.cx, extent.cy, surfaceDc, 0, 0, SRCCOPY);
    return TRUE;
}

void CAnimoraWnd::PublishFrame()
{
    const SIZE extent = SurfaceExtent();
    std::lock_guard<std::mutex> guard(surfaceLock);
    ::BitBlt(surfaceDc, 0, 0, extent.cx, extent.cy, backDc, 0, 0, SRCCOPY);
}

void CAnimoraWnd::RunAnimation()
{
    const int frameCount = static_cast<int>(frames.size());
    if (frameCount == 0) return;
    // Without a surface of its own the thread could only draw where the paint handler
    // copies from: nothing plays, as when the thread cannot be started.
    if (!CreateBackSurface()) return;
    const bool counted = honourLoopCount && loopCount > 0;

    // The disposal still pending for the frame an earlier run stopped at.
    {
        const FrameEntry& e = frames[currentFrame];
        if (e.disposal == GifDisposalBackground)
            FillWithBackColor(FrameRectangle(e));
        else if (e.disposal == GifDisposalPrevious && restoreDc)
            RestoreSavedArea(e);
    }

    while (!exitRequested) {
        const FrameEntry& e = frames[currentFrame];
        if (e.picture) {
            if (e.disposal == GifDisposalPrevious) SaveArea(e);

            OLE_XSIZE_HIMETRIC himetricWidth = 0;
            OLE_YSIZE_HIMETRIC himetricHeight = 0;
            e.picture->get_Width(&himetricWidth);
            e.picture->get_Height(&himetricHeight);
            const RECT r = ToSurface(FrameRectangle(e));
            const bool rendered = e.picture->Render(backDc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0,
                                                    himetricHeight, himetricWidth, -himetricHeight, nullptr) == S_OK;
            // The disposals and the clearing before it become visible with the frame, and
            // not before: the window never shows the picture area between two frames.
            PublishFrame();
            shownFrame = currentFrame;
            if (rendered) ::InvalidateRect(m_hWnd, nullptr, FALSE);
            Notify(frameShownMessage, currentFrame);
            if (exitRequested) return;

            // The last frame of the last counted loop stays, without its wait or disposal.
            if (counted && currentFrame == frameCount - 1 && loopsPlayed + 1 >= loopCount) {
                EndLoops();
                return;
            }

            // Unsigned arithmetic that wraps: a frame without a graphic control extension
            // (delay 0xFFFFFFFF) rests for 0xFFFFFFF6 ms, until it is stopped.
            DWORD wait = e.delay < 5 ? 100 : e.delay * 10u;
            ::WaitForSingleObject(stopEvent, wait);
            if (exitRequested) return;

            if (e.disposal == GifDisposalBackground)
                FillWithBackColor(FrameRectangle(e));
            else if (e.disposal == GifDisposalPrevious && restoreDc)
                RestoreSavedArea(e);
        }

        if (++currentFrame == frameCount) {
            if (counted && ++loopsPlayed >= loopCount) {
                currentFrame = frameCount - 1;
                EndLoops();
                return;
            }
            currentFrame = 0;
            FillWithBackColor(RECT{0, 0, pictureWidth, pictureHeight});
        }
    }
}

void CAnimoraWnd::EndLoops()
{
    if (loopsPlayed < loopCount) ++loopsPlayed;
    loopsEnded = true;
    Notify(loopsEndedMessage, currentFrame);
}

void CAnimoraWnd::SaveArea(const FrameEntry& e)
{
    const RECT r = ToSurface(FrameRectangle(e));
    const int width = r.right - r.left, height = r.bottom - r.top;
    restoreDc = ::CreateCompatibleDC(backDc);
    restoreBitmap = ::CreateCompatibleBitmap(backDc, width, height);
    if (restoreDc && restoreBitmap) {
        restorePrevObject = ::SelectObject(restoreDc, restoreBitmap);
        ::BitBlt(restoreDc, 0, 0, width, height, backDc, r.left, r.top, SRCCOPY);
    } else {
        // Half a save area is no save area: drop what was made, and this frame gets no
        // restore.
        if (restoreDc) ::DeleteDC(restoreDc);
        if (restoreBitmap) ::DeleteObject(restoreBitmap);
        restoreDc = nullptr;
        restoreBitmap = nullptr;
    }
}
