// The picture window object: construction, messages, painting, stopping, release, surface.
#include "tests/animwnd/WindowHarness.h"

#include <atomic>
#include <chrono>
#include <future>
#include <vector>

namespace {

using namespace harness;

// What reaches the control's own procedure once the picture window has taken it over: a
// recorder is put between the two, so it sees exactly what the picture window passes on.
struct ControlRecorder {
    // These are static because a window procedure gets no object pointer. They outlive each test,
    // so PutRecorderUnder empties the list before a test relies on it.
    static inline std::vector<UINT> messages;
    static inline WNDPROC staticProc = nullptr;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        messages.push_back(msg);
        // The message is recorded before it is forwarded, so messages sent from inside the static
        // control's handling come later in the list. CallWindowProcA is needed because the value
        // SetWindowLongPtrA returned may be a special handle rather than a callable address.
        return CallWindowProcA(staticProc, hwnd, msg, wp, lp);
    }

    static bool Saw(UINT msg)
    {
        for (UINT m : messages)
            if (m == msg) return true;
        return false;
    }
};

class AnimoraWndTest : public WindowTest {
protected:
    // Call this before AttachToControl. The picture window then sits on top and the recorder
    // receives only what it hands down; installed afterwards, the recorder would be on top and see
    // every message, whatever the picture window does with it.
    void PutRecorderUnder()
    {
        ControlRecorder::messages.clear();
        ControlRecorder::staticProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlRecorder::Proc)));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(ControlRecorder::staticProc, nullptr);
    }
};

TEST_F(AnimoraWndTest, ConstructionLeavesAnEmptyDetachedObjectWithAStopEvent)
{
    CAnimoraWnd w;
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(w.pictureWidth, 0);
    EXPECT_EQ(w.pictureHeight, 0);
    EXPECT_EQ(w.backColor, 0xFFFFFFu);
    EXPECT_EQ(w.sourceSize, 0u);
    EXPECT_EQ(w.currentFrame, 0);
    EXPECT_EQ(w.blockOffset, 0u);
    EXPECT_EQ(w.colorTableBytes, 0u);
    EXPECT_FALSE(w.isGif);
    EXPECT_FALSE(w.exitRequested);
    EXPECT_FALSE(w.surfaceReady);
    EXPECT_EQ(w.surfaceDc, nullptr);
    EXPECT_EQ(w.restoreDc, nullptr);
    EXPECT_EQ(w.restoreBitmap, nullptr);
    EXPECT_EQ(w.restorePrevObject, nullptr);
    EXPECT_EQ(w.surfaceBitmap, nullptr);
    EXPECT_EQ(w.surfacePrevObject, nullptr);
    EXPECT_EQ(w.animationThread, nullptr);
    EXPECT_EQ(w.singlePicture, nullptr);
    EXPECT_EQ(w.sourceData, nullptr);
    EXPECT_TRUE(w.frames.empty());
    ASSERT_NE(w.stopEvent, nullptr);
    EXPECT_EQ(WaitForSingleObject(w.stopEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "created non-signalled";
    // Manual reset: once set it stays set for every waiter.
    SetEvent(w.stopEvent);
    EXPECT_EQ(WaitForSingleObject(w.stopEvent, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    // The second wait is the one that tells the kinds of event apart: an auto-reset event would be
    // consumed by the first wait and time out here.
    EXPECT_EQ(WaitForSingleObject(w.stopEvent, 0), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST_F(AnimoraWndTest, ConstructionWithoutAnEventStillWorks)
{
    auto before = LiveCounts();
    // The fault is armed before the object exists because the constructor creates the event.
    // StopAnimation, ReleaseImage and the destructor must then all cope with a null stopEvent.
    plat::ArmFault("CreateEventA");
    {
        CAnimoraWnd w;
        EXPECT_EQ(w.stopEvent, nullptr);
        w.StopAnimation();
        w.ReleaseImage();
    }
    // Counted after the scope closes, so the destructor's work is included.
    EXPECT_EQ(LiveCounts(), before);
}

TEST_F(AnimoraWndTest, ReleaseImageOnAFreshObjectChangesNothingAndMayRepeat)
{
    CAnimoraWnd w;
    auto before = LiveCounts();
    // The event belongs to the object, not to the loaded image, so the same handle has to survive
    // both releases, still unsignalled.
    HANDLE event = w.stopEvent;
    w.ReleaseImage();
    w.ReleaseImage();
    EXPECT_EQ(LiveCounts(), before);
    EXPECT_EQ(w.stopEvent, event);
    EXPECT_EQ(w.backColor, 0xFFFFFFu);
    EXPECT_EQ(WaitForSingleObject(w.stopEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(AnimoraWndTest, CreateSurfaceSizesWindowAndSurfaceAndFillsInTheMenuColour)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    RECT before;
    GetWindowRect(control, &before);
    // A value other than the constructor's, so the check below shows that CreateSurface itself
    // writes backColor.
    w.backColor = 0x123456;

    ASSERT_TRUE(w.CreateSurface(218, 80));

    RECT after;
    GetWindowRect(control, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, 218);
    EXPECT_EQ(after.bottom - after.top, 80);
    EXPECT_TRUE(w.surfaceReady);
    // Two system colours are involved: backColor takes the button face colour, while the pixels
    // are filled with the menu colour checked further down.
    EXPECT_EQ(w.backColor, GetSysColor(COLOR_BTNFACE));

    BITMAP info{};
    ASSERT_EQ(GetObjectA(w.surfaceBitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 218);
    EXPECT_EQ(info.bmHeight, 80);
    EXPECT_EQ(info.bmBitsPixel, 32) << "compatible with the window, not with the monochrome memory DC";

    const COLORREF menu = GetSysColor(COLOR_MENU);
    // Mismatches are counted rather than asserted one by one, so a bad fill gives one failure with
    // a number instead of up to 218 * 80 = 17440 messages.
    int wrong = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 218; ++x)
            if (GetPixel(w.surfaceDc, x, y) != menu) ++wrong;
    EXPECT_EQ(wrong, 0) << "every surface pixel starts in the menu colour";
}

TEST_F(AnimoraWndTest, CreateSurfaceFailuresLeaveTheWindowResizedAndNoSurface)
{
    for (const char* failing : {"GetDC", "CreateCompatibleDC", "CreateCompatibleBitmap"}) {
        SCOPED_TRACE(failing);
        {
            CAnimoraWnd w;
            HWND c = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 5, 6, 45, 19, host,
                                     nullptr, nullptr, nullptr);
            ASSERT_TRUE(w.AttachToControl(c));
            // Armed only after attaching, so the failure can hit nothing but CreateSurface.
            plat::ArmFault(failing);
            EXPECT_FALSE(w.CreateSurface(40, 15));
            plat::ClearFaults();
            RECT r;
            GetWindowRect(c, &r);
            // The control was created 45 by 19, so 40 by 15 shows that the resize took effect and
            // is not undone when the surface cannot be made.
            EXPECT_EQ(r.right - r.left, 40);
            EXPECT_EQ(r.bottom - r.top, 15);
            EXPECT_FALSE(w.surfaceReady);
            EXPECT_EQ(w.surfaceDc, nullptr);
            EXPECT_EQ(w.surfaceBitmap, nullptr);
            DestroyWindow(c);
        }
    }
    // Destroying the host also destroys its remaining child windows. The member is cleared so that
    // it does not go on naming a dead window.
    DestroyWindow(host);
    host = nullptr;
    ExpectNothingLeft();
}

TEST_F(AnimoraWndTest, PaintAndDestroyNeverReachTheControlWhileOtherMessagesDo)
{
    // The recorder goes in first, so that the picture window is attached above it.
    PutRecorderUnder();
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));

    InvalidateRect(control, nullptr, TRUE);
    EXPECT_EQ(SendMessageA(control, WM_PAINT, 0, 0), 0);
    SendMessageA(control, WM_ERASEBKGND, 0, 0);
    SendMessageA(control, WM_NCHITTEST, 0, 0);
    // DestroyWindow sends WM_DESTROY and then WM_NCDESTROY before it returns, so the record is
    // complete when the checks below run.
    DestroyWindow(control);

    EXPECT_FALSE(ControlRecorder::Saw(WM_PAINT));
    EXPECT_FALSE(ControlRecorder::Saw(WM_DESTROY));
    EXPECT_TRUE(ControlRecorder::Saw(WM_ERASEBKGND));
    EXPECT_TRUE(ControlRecorder::Saw(WM_NCHITTEST));
    EXPECT_TRUE(ControlRecorder::Saw(WM_NCDESTROY)) << "the final message is passed on";
    EXPECT_EQ(w.m_hWnd, nullptr) << "the handle is cleared on the final message";
}

TEST_F(AnimoraWndTest, PaintWithoutAnUpdateRegionDoesNotBeginPainting)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    // Validating the whole client area empties the update region, which leaves WM_PAINT with
    // nothing to paint.
    ValidateRect(control, nullptr);
    // Were BeginPaint called, its injected failure would make the result E_FAIL.
    plat::ArmFault("BeginPaint");
    EXPECT_EQ(SendMessageA(control, WM_PAINT, 0, 0), 0);
    BOOL handled = FALSE;
    // The handler is also called directly, without the window procedure in between, to check its
    // own return value.
    EXPECT_EQ(w.OnPaint(WM_PAINT, 0, 0, handled), 0);
    // The armed fault was never used up, so it has to be removed by hand.
    plat::ClearFaults();
}

TEST_F(AnimoraWndTest, FailedBeginPaintReportsEFailAndKeepsTheWindowInvalid)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    InvalidateRect(control, nullptr, FALSE);
    plat::ArmFault("BeginPaint");
    EXPECT_EQ(SendMessageA(control, WM_PAINT, 0, 0), static_cast<LRESULT>(E_FAIL));
    RECT r;
    EXPECT_TRUE(GetUpdateRect(control, &r, FALSE)) << "painted on a later WM_PAINT";
    // The injected failure applies to one call only, so this paint succeeds without ClearFaults,
    // and BeginPaint validates the region that the failed attempt left invalid.
    EXPECT_EQ(SendMessageA(control, WM_PAINT, 0, 0), 0);
    EXPECT_FALSE(GetUpdateRect(control, &r, FALSE));
}

TEST_F(AnimoraWndTest, PaintCopiesExactlyThePictureAreaOfTheSurface)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    ASSERT_TRUE(w.CreateSurface(20, 10));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all = {0, 0, 20, 10};
    FillRect(w.surfaceDc, &all, red);
    DeleteObject(red);
    // A picture smaller than the surface: only its area is copied.
    w.pictureWidth = 12;
    w.pictureHeight = 6;

    // The static control paints itself black first, so what the copy did not reach stays black.
    SendMessageA(control, WM_ERASEBKGND, 0, 0);
    HDC dc = GetDC(control);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(dc, &all, black);
    DeleteObject(black);
    // Drawing through GetDC creates no update region, so one has to be made here. FALSE asks for
    // no background erase, which keeps the black just painted as the marker for untouched pixels.
    InvalidateRect(control, nullptr, FALSE);
    EXPECT_EQ(SendMessageA(control, WM_PAINT, 0, 0), 0);

    int wrong = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            // The limits are exclusive: the last red pixel is (11, 5), while column 12 and row 6
            // are already black. That makes 12 * 6 = 72 red pixels out of 200.
            COLORREF want = (x < 12 && y < 6) ? RGB(255, 0, 0) : RGB(0, 0, 0);
            if (GetPixel(dc, x, y) != want) ++wrong;
        }
    ReleaseDC(control, dc);
    EXPECT_EQ(wrong, 0);
}

TEST_F(AnimoraWndTest, PaintWithoutASurfaceCopiesNothing)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    // The picture size is set to the control's full size, so only the missing surface can keep the
    // copy from happening.
    w.pictureWidth = 45;
    w.pictureHeight = 19;
    InvalidateRect(control, nullptr, FALSE);
    EXPECT_EQ(SendMessageA(control, WM_PAINT, 0, 0), 0);
    RECT r;
    EXPECT_FALSE(GetUpdateRect(control, &r, FALSE)) << "painted and validated";
}

TEST_F(AnimoraWndTest, StopAnimationWithoutAThreadLeavesTheStoppedState)
{
    CAnimoraWnd w;
    // The request flag and the event must both end up cleared even when there was no thread; left
    // set, they would make the next animation thread quit at once.
    w.StopAnimation();
    EXPECT_FALSE(w.exitRequested);
    EXPECT_EQ(w.animationThread, nullptr);
    EXPECT_EQ(WaitForSingleObject(w.stopEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

// A stand-in for the animation thread: it rests in a wait of about 49 days, as a frame
// without a graphic control extension does, and leaves when it sees the request.
unsigned WINAPI LongWaiter(void* parameter)
{
    // The thread works on the caller's object, so that object must stay alive until StopAnimation
    // has waited for the thread to end. The timeout below is 9 ms short of INFINITE, so in
    // practice only the event ends the wait.
    auto* w = static_cast<CAnimoraWnd*>(parameter);
    while (!w->exitRequested) WaitForSingleObject(w->stopEvent, 0xFFFFFFF6);
    return 0;
}

TEST_F(AnimoraWndTest, StopAnimationCutsALongWaitShortAndEndsTheThread)
{
    {
        CAnimoraWnd w;
        w.animationThread =
            reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &LongWaiter, &w, CREATE_SUSPENDED, nullptr));
        ASSERT_NE(w.animationThread, nullptr);
        ResumeThread(w.animationThread);

        // Stopped from another thread with a bound, so that a stop that does not end the
        // thread fails here at once instead of hanging; the test then ends it itself.
        auto stopped = std::async(std::launch::async, [&] { w.StopAnimation(); });
        if (stopped.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "StopAnimation did not end the animation thread within 5 s (is the exit flag set?)";
            w.exitRequested = TRUE;
            SetEvent(w.stopEvent);
        }
        stopped.wait();

        EXPECT_EQ(w.animationThread, nullptr);
        EXPECT_FALSE(w.exitRequested);
        EXPECT_EQ(WaitForSingleObject(w.stopEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT));
        EXPECT_EQ(plat::LiveObjectCount(ObjectKind::Thread), baseline[5]) << "the thread has ended and is closed";
    }
    DestroyWindow(host);
    host = nullptr;
    ExpectNothingLeft();
}

TEST_F(AnimoraWndTest, DestroyStopsTheThreadButKeepsTheSurface)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    ASSERT_TRUE(w.CreateSurface(10, 10));
    w.animationThread =
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &LongWaiter, &w, CREATE_SUSPENDED, nullptr));
    ASSERT_NE(w.animationThread, nullptr);
    ResumeThread(w.animationThread);

    DestroyWindow(control);

    EXPECT_EQ(w.animationThread, nullptr);
    // The surface is a memory DC with its own bitmap and does not depend on the window's life.
    // ReleaseImage or the destructor frees it later.
    EXPECT_TRUE(w.surfaceReady);
    EXPECT_NE(w.surfaceDc, nullptr);
    EXPECT_EQ(w.m_hWnd, nullptr);
}

struct FinalMessageProbe : CAnimoraWnd {
    LONG_PTR procedureAtFinalMessage = 0;
    int finalMessages = 0;
    void OnFinalMessage(HWND hwnd) override
    {
        ++finalMessages;
        // The procedure has to be read inside this callback, the last moment at which the handle
        // still names a window; once DestroyWindow has returned it cannot be queried.
        procedureAtFinalMessage = GetWindowLongPtrA(hwnd, GWLP_WNDPROC);
    }
};

TEST_F(AnimoraWndTest, TheControlsProcedureIsPutBackOnTheFinalMessage)
{
    auto original = GetWindowLongPtrA(control, GWLP_WNDPROC);
    FinalMessageProbe w;
    ASSERT_TRUE(w.AttachToControl(control));
    EXPECT_NE(GetWindowLongPtrA(control, GWLP_WNDPROC), original);
    EXPECT_FALSE(w.AttachToControl(control)) << "an attached object does not attach again";

    DestroyWindow(control);

    EXPECT_EQ(w.finalMessages, 1);
    EXPECT_EQ(w.procedureAtFinalMessage, original);
    EXPECT_EQ(w.m_hWnd, nullptr);
}

TEST_F(AnimoraWndTest, AttachingToNoWindowFails)
{
    CAnimoraWnd w;
    EXPECT_FALSE(w.AttachToControl(nullptr));
    // This gives a handle that is not null but no longer names a window, so a null check alone
    // would not refuse it.
    HWND gone = CreateWindowExA(0, "static", "", WS_CHILD, 0, 0, 1, 1, host, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    EXPECT_FALSE(w.AttachToControl(gone));
    EXPECT_EQ(w.m_hWnd, nullptr);
}

TEST_F(AnimoraWndTest, ReleaseImageFreesTheSurfaceAndResetsTheFields)
{
    CAnimoraWnd w;
    ASSERT_TRUE(w.AttachToControl(control));
    ASSERT_TRUE(w.CreateSurface(30, 20));
    w.pictureWidth = 30;
    w.pictureHeight = 20;
    // These fields are set by hand to values that differ from the constructor's, so every reset
    // below is visible. The offset matches the table size: 13 bytes of header and screen plus 256
    // * 3 = 768 give 781.
    w.isGif = TRUE;
    w.colorTableBytes = 768;
    w.blockOffset = 781;
    w.currentFrame = 3;
    w.sourceSize = 1000;

    w.ReleaseImage();

    EXPECT_FALSE(w.surfaceReady);
    EXPECT_EQ(w.surfaceDc, nullptr);
    EXPECT_EQ(w.surfaceBitmap, nullptr);
    EXPECT_EQ(w.backColor, 0xFFFFFFu);
    EXPECT_FALSE(w.isGif);
    EXPECT_EQ(w.colorTableBytes, 0u);
    EXPECT_EQ(w.blockOffset, 0u);
    EXPECT_EQ(w.currentFrame, 0);
    EXPECT_EQ(w.sourceSize, 0u);
    EXPECT_EQ(w.pictureWidth, 30) << "the size stays for the next load to set";
    EXPECT_EQ(w.pictureHeight, 20);
    EXPECT_NE(w.m_hWnd, nullptr) << "the window is not touched";
}

TEST_F(AnimoraWndTest, DestructionLeavesNothingBehind)
{
    {
        CAnimoraWnd w;
        ASSERT_TRUE(w.AttachToControl(control));
        ASSERT_TRUE(w.CreateSurface(218, 80));
        // The window goes first, while the object is attached: the control dies with its host and
        // its final message detaches the object, whose destructor then still has the surface to
        // free.
        DestroyWindow(host);
        host = nullptr;
    }
    ExpectNothingLeft();
}

}  // namespace
