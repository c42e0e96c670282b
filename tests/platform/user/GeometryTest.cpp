// Window placement: SetWindowPos and its messages, rectangles in both coordinate systems,
// the non-client layout, z-order, hit testing, the rectangle helpers and the screen (both
// sides; GeometryInsidesTest.cpp has the pixels under a resized window).
#include "tests/platform/user/TestWindow.h"

#include <gtest/gtest.h>

namespace {

using usertest::Recorder;

// RECT has no equality operator of its own, so the four edges are compared one by one.
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Geometry, SetWindowPosMovesAndSizesAChildAndReportsIt)
{
    Recorder rec;
    HWND parent = rec.Create(WS_POPUP | WS_VISIBLE, nullptr, RECT{100, 50, 400, 300});
    HWND child = rec.Create(WS_CHILD | WS_VISIBLE, parent, RECT{10, 20, 40, 40});
    rec.Clear();

    ASSERT_TRUE(SetWindowPos(child, nullptr, 30, 35, 218, 80, SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_EQ(rec.Messages(child, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
    for (const auto& seen : rec.Log()) {
        if (seen.window != child) continue;
        if (seen.message == WM_SIZE) {
            EXPECT_EQ(LOWORD(seen.lParam), 218);
            EXPECT_EQ(HIWORD(seen.lParam), 80);
        }
        if (seen.message == WM_MOVE) {
            EXPECT_EQ(LOWORD(seen.lParam), 30);
            EXPECT_EQ(HIWORD(seen.lParam), 35);
        }
    }
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_TRUE(Same(r, RECT{130, 85, 348, 165})) << "screen coordinates";
    GetClientRect(child, &r);
    EXPECT_TRUE(Same(r, RECT{0, 0, 218, 80}));

    // A new size at the old place, as a picture window sizes itself: no WM_MOVE. The child
    // is painted first, so only the resize can ask for the repaint.
    ValidateRect(child, nullptr);
    ASSERT_FALSE(GetUpdateRect(child, nullptr, FALSE));
    rec.Clear();
    SetWindowPos(child, nullptr, 0, 0, 50, 60, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(child, &r);
    EXPECT_TRUE(Same(r, RECT{130, 85, 180, 145}));
    EXPECT_EQ(rec.Count(child, WM_MOVE), 0);
    EXPECT_EQ(rec.Count(child, WM_SIZE), 1);
    EXPECT_TRUE(GetUpdateRect(child, nullptr, FALSE)) << "a new size repaints";

    // The same size again, as a picture window that reloads a picture of its size: asked
    // about, but nothing changed, so nothing is reported and nothing repaints.
    ValidateRect(child, nullptr);
    rec.Clear();
    ASSERT_TRUE(SetWindowPos(child, nullptr, 0, 0, 50, 60, SWP_NOMOVE | SWP_NOZORDER));
    EXPECT_EQ(rec.Messages(child, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING}));
    EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
}

// What is reported as changed besides place and size: a window's own visibility (under a
// hidden parent nothing shows either way) and its topmost band (it may stay first in the
// z-order).
TEST(Geometry, ChangesThatShowNothingAreStillReported)
{
    Recorder rec;
    HWND parent = rec.Create(WS_POPUP, nullptr, RECT{0, 0, 100, 100});
    HWND child = rec.Create(WS_CHILD, parent, RECT{10, 10, 40, 40});
    HWND top = rec.Create(WS_POPUP | WS_VISIBLE, nullptr, RECT{200, 0, 300, 100});
    struct Case {
        const char* what;
        HWND window;
        HWND insertAfter;
        UINT flags;
    } cases[] = {
        {"a child shown under a hidden parent", child, nullptr,
         SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE},
        {"the same child hidden again", child, nullptr,
         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE},
        {"the first window made topmost", top, HWND_TOPMOST, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE},
        {"and no longer topmost", top, HWND_NOTOPMOST, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE},
    };
    // The order matters: the second case hides what the first one showed, and the fourth undoes
    // the third.
    for (const Case& c : cases) {
        rec.Clear();
        ASSERT_TRUE(SetWindowPos(c.window, c.insertAfter, 0, 0, 0, 0, c.flags)) << c.what;
        EXPECT_EQ(rec.Count(c.window, WM_WINDOWPOSCHANGED), 1) << c.what;
    }
    // The extended style has to follow the band, so the bit is gone after HWND_NOTOPMOST.
    EXPECT_FALSE(GetWindowLongA(top, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST(Geometry, WindowPosChangingMayAlterTheRequest)
{
    Recorder rec;
    HWND w = rec.Create(WS_POPUP);
    // The WINDOWPOS in lParam is the request itself, so an edit takes effect when the message
    // returns. Answering nullopt leaves the message to the usual handling.
    rec.SetAnswer([](HWND, UINT m, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(lParam)->cx = 33;
        return std::nullopt;
    });
    SetWindowPos(w, nullptr, 5, 5, 100, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r;
    GetWindowRect(w, &r);
    // The width is the 33 put in by the handler, 5 + 33 = 38, while the height stays as asked, 5 +
    // 100 = 105.
    EXPECT_TRUE(Same(r, RECT{5, 5, 38, 105}));
}

TEST(Geometry, ClientAreaFollowsTheNonClientLayout)
{
    struct Case {
        DWORD style;
        DWORD exStyle;
        RECT client;  // of a 200 x 100 window at (10, 10)
    };
    // A plain border takes 1 pixel on each side, 200 - 2 = 198. The dialog frame takes 3, 200 - 6
    // = 194. With a caption the height loses 26: 6 for the frame and 20 for the title bar.
    const Case cases[] = {
        {WS_POPUP, 0, {0, 0, 200, 100}},
        {WS_POPUP | WS_BORDER, 0, {0, 0, 198, 98}},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, {0, 0, 194, 74}},
        {WS_POPUP, WS_EX_DLGMODALFRAME, {0, 0, 194, 94}},
        {WS_OVERLAPPEDWINDOW, 0, {0, 0, 194, 74}},
    };
    Recorder rec;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style << " " << c.exStyle);
        HWND w = rec.Create(c.style, nullptr, RECT{10, 10, 210, 110}, 0, c.exStyle);
        RECT r;
        GetClientRect(w, &r);
        EXPECT_TRUE(Same(r, c.client));
        GetWindowRect(w, &r);
        EXPECT_TRUE(Same(r, RECT{10, 10, 210, 110}));
        POINT p{0, 0};
        ClientToScreen(w, &p);
        // The client origin lies one frame width inside the window, so twice that and the client
        // width make up the whole: 3 * 2 + 194 = 200.
        EXPECT_EQ((p.x - 10) * 2 + c.client.right, 200) << "the frame is the same on both sides";
        ScreenToClient(w, &p);
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 0);
        DestroyWindow(w);
    }
    HWND captioned = rec.Create(WS_POPUP | WS_CAPTION, nullptr, RECT{10, 10, 210, 110});
    struct Hit {
        POINT p;
        LRESULT code;
    };
    // WM_NCHITTEST takes screen coordinates. With the window at (10, 10), the second point is one
    // pixel inside the left edge, and the last lies outside the window altogether.
    for (const Hit h : {Hit{{50, 20}, HTCAPTION}, Hit{{11, 60}, HTBORDER}, Hit{{50, 60}, HTCLIENT},
                        Hit{{5, 5}, HTNOWHERE}}) {
        EXPECT_EQ(SendMessageA(captioned, WM_NCHITTEST, 0, MAKELPARAM(h.p.x, h.p.y)), h.code) << h.p.x << "," << h.p.y;
    }

    // Children have no frame, whatever their style.
    HWND parent = rec.Create(WS_POPUP);
    HWND child = rec.Create(WS_CHILD | WS_CAPTION, parent, RECT{0, 0, 50, 40});
    RECT r;
    GetClientRect(child, &r);
    // The caption style takes nothing off: the client area is the full 50 x 40.
    EXPECT_TRUE(Same(r, RECT{0, 0, 50, 40}));
}

TEST(Geometry, ZOrderFollowsCreationAndSetWindowPos)
{
    Recorder rec;
    HWND parent = rec.Create(WS_POPUP);
    HWND first = rec.Create(WS_CHILD, parent);
    HWND second = rec.Create(WS_CHILD, parent);
    HWND third = rec.Create(WS_CHILD, parent);
    // Each new child goes below its older siblings, so the order runs first, second, third from
    // the top.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), first) << "the first control created is the topmost";
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(third, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(third, GW_HWNDPREV), second);

    // The order becomes third, first, second. Placing third after first then gives first, third,
    // second, and sending first to the bottom gives third, second, first.
    SetWindowPos(third, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), third);
    SetWindowPos(third, first, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), third);
    SetWindowPos(first, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(second, GW_HWNDLAST), first);
    // A null handle has the value of HWND_TOP, so without SWP_NOZORDER this call would bring
    // second to the front.
    SetWindowPos(second, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), third) << "SWP_NOZORDER keeps the place";

    EXPECT_EQ(GetParent(first), parent);
    // A child window has a parent but no owner, and the two are asked for separately.
    EXPECT_EQ(GetWindow(first, GW_OWNER), nullptr);
}

TEST(Geometry, WindowFromPointSkipsTransparentStaticsForTheirParent)
{
    Recorder rec;
    HWND dialog = rec.Create(WS_POPUP | WS_VISIBLE, nullptr, RECT{700, 400, 900, 500});
    // For a child window the menu argument carries the control id, which is read back below.
    HWND banner = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 10, 10, 50, 20, dialog,
                                  reinterpret_cast<HMENU>(1000), nullptr, nullptr);
    HWND notify = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT | SS_NOTIFY, 100, 10, 50,
                                  20, dialog, nullptr, nullptr, nullptr);
    HWND disabled = rec.Create(WS_CHILD | WS_VISIBLE | WS_DISABLED, dialog, RECT{10, 50, 60, 90});
    ASSERT_TRUE(banner && notify && disabled);
    EXPECT_EQ(GetWindowLongPtrA(banner, GWLP_ID), 1000);

    // On the screen the banner covers x 710 to 760 and y 410 to 430, so the point is inside it and
    // still goes to the dialog. The next static differs by SS_NOTIFY and keeps its point.
    EXPECT_EQ(WindowFromPoint(POINT{715, 415}), dialog) << "a static without SS_NOTIFY is transparent";
    EXPECT_EQ(WindowFromPoint(POINT{805, 415}), notify);
    EXPECT_EQ(WindowFromPoint(POINT{715, 455}), dialog) << "a disabled child gives the point to its parent";
    // Also inside the disabled child, which reaches to (760, 490), so the dialog is given again.
    EXPECT_EQ(WindowFromPoint(POINT{750, 480}), dialog);
    ShowWindow(dialog, SW_HIDE);
    // Checks only that a hidden window is not found, not what is found in its place.
    EXPECT_NE(WindowFromPoint(POINT{750, 480}), dialog);
}

TEST(Geometry, RectHelpersKeepLeftAndTopEdgesOnly)
{
    const RECT r{10, 20, 30, 40};
    struct Hit {
        POINT p;
        BOOL inside;
    };
    // Right and bottom edges are outside: for a right edge of 30, x = 29 is in and x = 30 is out.
    for (const Hit h : {Hit{{10, 20}, TRUE}, Hit{{29, 39}, TRUE}, Hit{{30, 25}, FALSE}, Hit{{15, 40}, FALSE},
                        Hit{{9, 25}, FALSE}}) {
        EXPECT_EQ(PtInRect(&r, h.p), h.inside) << h.p.x << "," << h.p.y;
    }
    RECT out;
    const RECT apart{30, 20, 40, 40};
    // One rectangle ends at x = 30 and the other starts there, so they share no pixel.
    EXPECT_FALSE(IntersectRect(&out, &r, &apart)) << "touching edges do not overlap";
    EXPECT_TRUE(IsRectEmpty(&out));
    const RECT overlap{25, 0, 50, 25};
    ASSERT_TRUE(IntersectRect(&out, &r, &overlap));
    // The larger of the left and top edges, the smaller of the right and bottom: 25 over 10, 20
    // over 0, 30 under 50, 25 under 40.
    EXPECT_TRUE(Same(out, RECT{25, 20, 30, 25}));
    RECT empty;
    SetRectEmpty(&empty);
    // The empty rectangle is all zeros. Taken as a real one, it would pull the left and top edges
    // to 0.
    ASSERT_TRUE(UnionRect(&out, &r, &empty));
    EXPECT_TRUE(Same(out, r)) << "an empty rectangle adds nothing";
    ASSERT_TRUE(UnionRect(&out, &r, &overlap));
    // The outermost edge on each side, including the corners that neither rectangle covers.
    EXPECT_TRUE(Same(out, RECT{10, 0, 50, 40}));
    SetRect(&out, 1, 2, 3, 4);
    OffsetRect(&out, 10, -2);
    EXPECT_TRUE(Same(out, RECT{11, 0, 13, 2}));
}

TEST(Geometry, ScreenAndWorkArea)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    RECT work;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    // The work area is 40 pixels shorter than the screen, all of them at the bottom.
    EXPECT_TRUE(Same(work, RECT{0, 0, 1920, 1040}));
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_TRUE(Same(desktop, RECT{0, 0, 1920, 1080}));
}

TEST(Geometry, MoveWindowMovesAndSizesWithoutTouchingTheZOrder)
{
    Recorder rec;
    HWND parent = rec.Create(WS_POPUP | WS_VISIBLE, nullptr, RECT{100, 50, 400, 300});
    HWND first = rec.Create(WS_CHILD | WS_VISIBLE, parent, RECT{10, 20, 40, 40});
    HWND second = rec.Create(WS_CHILD | WS_VISIBLE, parent, RECT{50, 20, 80, 40});
    usertest::Drain();
    const HWND topChild = GetWindow(parent, GW_CHILD);
    int x = 5;
    for (BOOL repaint : {TRUE, FALSE}) {
        SCOPED_TRACE(repaint ? "repaint" : "no repaint");
        for (HWND w : {parent, first, second}) ValidateRect(w, nullptr);
        ASSERT_TRUE(MoveWindow(first, x, 6, 70, 30, repaint));
        RECT r;
        GetWindowRect(first, &r);
        EXPECT_TRUE(Same(r, RECT{100 + x, 56, 170 + x, 86}));
        EXPECT_EQ(GetWindow(parent, GW_CHILD), topChild) << "the z-order stays";
        RECT update;
        const bool invalid = GetUpdateRect(parent, &update, FALSE) || GetUpdateRect(first, &update, FALSE);
        EXPECT_EQ(invalid, repaint != FALSE) << "only a repaint invalidates";
        x += 10;
    }
    EXPECT_FALSE(MoveWindow(nullptr, 0, 0, 1, 1, TRUE));
}

}  // namespace
