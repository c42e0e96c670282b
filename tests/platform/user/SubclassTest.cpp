// Taking over a control: by hand with SetWindowLongPtrA and CallWindowProcA, and through
// the kit's window base, as the picture window takes over its static placeholder.
#include "platform/atl/AtlKit.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/WindowCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plat::testing::PumpMessages;
using plat::testing::WindowPixels;

constexpr COLORREF kBlack = RGB(0, 0, 0);

// The popup has no border or caption, so its client origin is also its screen origin, (50, 50),
// and child positions simply add to that.
HWND MakeParent()
{
    // SS_NOTIFY makes a static claim mouse hits instead of reporting itself transparent, which is
    // why WindowFromPoint can name this window as the one under the banner.
    return CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE | SS_WHITERECT | SS_NOTIFY, 50, 50, 200, 100, nullptr, nullptr,
                           nullptr, nullptr);
}

HWND MakeBanner(HWND parent)
{
    // At (23, 19) in the parent, the banner covers x 73 to 117 and y 69 to 87 on the screen, so
    // the point (80, 75) probed by the tests falls on it. It has no SS_NOTIFY, so it answers hit
    // tests with HTTRANSPARENT.
    return CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 23, 19, 45, 19, parent,
                           reinterpret_cast<HMENU>(1000), nullptr, nullptr);
}

// Subclass forwards through this pointer, so it has to hold the static's procedure before a
// message is passed on.
WNDPROC savedProc = nullptr;
std::vector<UINT> subclassSaw;

LRESULT CALLBACK Subclass(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    subclassSaw.push_back(m);
    if (m == WM_USER) return 77;
    // CallWindowProcA is used instead of a direct call because the value SetWindowLongPtrA returns
    // may be a handle that only this function can resolve.
    return CallWindowProcA(savedProc, w, m, wp, lp);
}

TEST(Subclassing, PassedOnMessagesReachTheStaticsOwnProcedure)
{
    HWND parent = MakeParent();
    HWND banner = MakeBanner(parent);
    const LONG_PTR original = GetWindowLongPtrA(banner, GWLP_WNDPROC);
    savedProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(banner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(savedProc), original) << "the previous procedure comes back";
    EXPECT_EQ(GetWindowLongPtrA(banner, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&Subclass));
    // Dropping what has been recorded so far means the searches at the end can only find messages
    // caused by the calls below.
    subclassSaw.clear();

    EXPECT_EQ(SendMessageA(banner, WM_USER, 0, 0), 77);
    EXPECT_EQ(SendMessageA(banner, WM_NCHITTEST, 0, MAKELPARAM(80, 75)), HTTRANSPARENT);
    EXPECT_EQ(WindowFromPoint(POINT{80, 75}), parent) << "the hit test went through the subclass";
    // TRUE asks for the background to be erased, which is what brings WM_ERASEBKGND along with
    // WM_PAINT for the last check.
    InvalidateRect(banner, nullptr, TRUE);
    PumpMessages();
    EXPECT_TRUE(WindowPixels(banner)->AllEqual(kBlack)) << "WM_PAINT reached the static";
    EXPECT_NE(std::find(subclassSaw.begin(), subclassSaw.end(), WM_PAINT), subclassSaw.end());
    EXPECT_NE(std::find(subclassSaw.begin(), subclassSaw.end(), WM_ERASEBKGND), subclassSaw.end());
    DestroyWindow(parent);
}

// A picture-window-like object: handles WM_USER and WM_PAINT itself, leaves the rest.
class Taker : public atlkit::CWindowImpl<Taker> {
public:
    // A message without an entry here goes on to the procedure that was in place before
    // SubclassWindow; the hit test below relies on that.
    BEGIN_MSG_MAP(Taker)
    MESSAGE_HANDLER(WM_USER, OnUser)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
    END_MSG_MAP()

    LRESULT OnUser(UINT, WPARAM, LPARAM, BOOL&) { return 5; }
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&)
    {
        ++paints;
        PAINTSTRUCT ps;
        // The BeginPaint and EndPaint pair draws nothing but validates the update region. Without
        // it WM_PAINT would be generated again and again.
        if (BeginPaint(m_hWnd, &ps)) EndPaint(m_hWnd, &ps);
        return 0;
    }

    void OnFinalMessage(HWND hWnd) override
    {
        finalSeen = true;
        handleClearedAtFinal = m_hWnd == nullptr;
        // The handle comes from the argument because the test expects m_hWnd to be null already by
        // this time.
        procedureAtFinal = GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
    }

    int paints = 0;
    bool finalSeen = false;
    bool handleClearedAtFinal = false;
    LONG_PTR procedureAtFinal = 0;
};

TEST(Subclassing, KitWindowOnAStaticRestoresTheProcedureOnTheFinalMessage)
{
    HWND parent = MakeParent();
    HWND banner = MakeBanner(parent);
    // The first paint is handled before the takeover, so the later count of 1 in taker.paints
    // stands for the single InvalidateRect below.
    PumpMessages();
    const LONG_PTR staticProc = GetWindowLongPtrA(banner, GWLP_WNDPROC);

    Taker taker;
    ASSERT_TRUE(taker.SubclassWindow(banner));
    EXPECT_EQ(taker.m_hWnd, banner);
    EXPECT_NE(GetWindowLongPtrA(banner, GWLP_WNDPROC), staticProc);

    EXPECT_EQ(SendMessageA(banner, WM_USER, 0, 0), 5);
    EXPECT_EQ(SendMessageA(banner, WM_NCHITTEST, 0, MAKELPARAM(80, 75)), HTTRANSPARENT)
        << "unhandled messages go on to the static";
    EXPECT_EQ(WindowFromPoint(POINT{80, 75}), parent);

    // The map's WM_PAINT paints nothing: the static's black does not come back.
    HDC dc = GetDC(banner);
    RECT all{0, 0, 45, 19};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(banner, dc);
    // FALSE leaves the background alone, so the white just filled in can only be lost if somebody
    // paints over it.
    InvalidateRect(banner, nullptr, FALSE);
    PumpMessages();
    EXPECT_EQ(taker.paints, 1);
    EXPECT_TRUE(WindowPixels(banner)->AllEqual(RGB(255, 255, 255)));

    // Destroying the parent destroys the banner before the call returns, so the final message has
    // been handled and its flags can be checked without pumping.
    DestroyWindow(parent);
    EXPECT_TRUE(taker.finalSeen);
    EXPECT_TRUE(taker.handleClearedAtFinal);
    EXPECT_EQ(taker.procedureAtFinal, staticProc);
    EXPECT_EQ(taker.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(banner));
}

}  // namespace
