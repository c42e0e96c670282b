// What reaches a window's pixels and the screen: the paint DC's clip, static controls, the
// caption, the z-order over the desktop, Linux only (the stand-in's window capture;
// PaintingTest.cpp has the update regions both sides share).
#include "tests/platform/user/TestWindow.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/WindowCapture.h"

#include <gtest/gtest.h>

namespace {

using plat::testing::CaptureScreen;
using plat::testing::Crop;
using plat::testing::PumpMessages;
using plat::testing::WindowPixels;
using usertest::Recorder;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class PaintingInsides : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = rec.Create(WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 60, 40});
        ASSERT_NE(window, nullptr);
        PumpMessages();
        rec.Clear();
    }

    Recorder rec;
    HWND window = nullptr;
};

TEST_F(PaintingInsides, PaintDcIsClippedToTheUpdateRect)
{
    // As a picture window's paint handler does: it copies the whole picture and only the
    // invalid part lands.
    rec.SetAnswer([](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        RECT all{0, 0, 60, 40};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EndPaint(w, &ps);
        return 0;
    });
    HDC dc = GetDC(window);
    RECT all{0, 0, 60, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(window, dc);

    const RECT area{10, 10, 20, 15};
    InvalidateRect(window, &area, FALSE);
    PumpMessages();
    auto pixels = WindowPixels(window);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 60);
    EXPECT_EQ(pixels->height, 40);
    EXPECT_TRUE(Crop(*pixels, area).AllEqual(kWhite));
    EXPECT_EQ(pixels->CountOther(kBlack), 10 * 5);
}

TEST(StaticControl, PaintsByItsTypeAndIsTransparentToHitTestsWithoutNotify)
{
    struct Case {
        DWORD type;
        COLORREF inside;
        COLORREF edge;
    };
    const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
    const COLORREF windowColor = GetSysColor(COLOR_WINDOW);
    for (const Case c : {Case{SS_BLACKRECT, kBlack, kBlack}, Case{SS_GRAYRECT, desktop, desktop},
                         Case{SS_WHITERECT, windowColor, windowColor}}) {
        SCOPED_TRACE(c.type);
        HWND s = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE | c.type, 0, 0, 30, 20, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(s, nullptr);
        PumpMessages();
        auto pixels = WindowPixels(s);
        ASSERT_TRUE(pixels);
        EXPECT_TRUE(pixels->AllEqual(c.inside));
        EXPECT_EQ(SendMessageA(s, WM_NCHITTEST, 0, MAKELPARAM(5, 5)), HTTRANSPARENT);
        DestroyWindow(s);
    }

    HWND frame = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE | SS_BLACKFRAME | SS_NOTIFY, 0, 0, 30, 20,
                                 nullptr, nullptr, nullptr, nullptr);
    HDC dc = GetDC(frame);
    RECT all{0, 0, 30, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(frame, dc);
    PumpMessages();
    auto pixels = WindowPixels(frame);
    EXPECT_EQ(pixels->At(0, 0), kBlack);
    EXPECT_EQ(pixels->At(29, 19), kBlack);
    EXPECT_EQ(pixels->At(15, 10), kWhite) << "a frame leaves its inside alone";
    EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(5, 5)), HTCLIENT) << "SS_NOTIFY";
    DestroyWindow(frame);
}

// The caption shows whether its window is active, and the window's icon at its left.
TEST(Screen, TheCaptionShowsActivationAndTheIcon)
{
    HWND window = CreateWindowExA(0, "static", "", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | SS_WHITERECT, 200,
                                  600, 160, 80, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const POINT inCaption{260, 610};
    const POINT icon{200 + 3 + 2 + 8, 600 + 3 + 10};  // the middle of a 16 x 16 icon
    SendMessageA(window, WM_NCACTIVATE, TRUE, 0);
    PumpMessages();
    auto screen = CaptureScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->At(inCaption.x, inCaption.y), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(screen->At(icon.x, icon.y), GetSysColor(COLOR_ACTIVECAPTION)) << "no icon yet";

    SendMessageA(window, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(LoadIconA(nullptr, IDI_APPLICATION)));
    PumpMessages();
    screen = CaptureScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->At(inCaption.x, inCaption.y), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_NE(screen->At(icon.x, icon.y), GetSysColor(COLOR_INACTIVECAPTION)) << "the icon shows";
    DestroyWindow(window);
}

TEST(Screen, ShowsVisibleWindowsInZOrderOverTheDesktop)
{
    const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    auto make = [](DWORD type, int x, int y) {
        return CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE | type, x, y, 40, 30, nullptr, nullptr, nullptr,
                               nullptr);
    };
    HWND white = make(SS_WHITERECT, 300, 200);
    HWND black = make(SS_BLACKRECT, 320, 210);  // newer: on top
    HWND hidden = CreateWindowExA(0, "static", "", WS_POPUP | SS_WHITERECT, 500, 500, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    // A framed window with a child: the child shows inside the frame and caption.
    HWND framed = CreateWindowExA(0, "static", "", WS_POPUP | WS_CAPTION | WS_VISIBLE | SS_WHITERECT, 600, 100, 100,
                                  80, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 0, 0, 10, 10, framed, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(white && black && hidden && framed && child);
    PumpMessages();

    auto screen = CaptureScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(screen->At(305, 205), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(screen->At(325, 215), kBlack);
    EXPECT_EQ(screen->At(505, 505), desktop) << "hidden windows do not show";
    EXPECT_EQ(screen->At(600, 100), GetSysColor(COLOR_WINDOWFRAME)) << "the outline";
    EXPECT_EQ(screen->At(602, 102), face) << "the frame";
    EXPECT_EQ(screen->At(650, 110), GetSysColor(COLOR_ACTIVECAPTION));
    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    EXPECT_EQ(origin.x, 603);
    EXPECT_EQ(origin.y, 123);
    EXPECT_TRUE(Crop(*screen, RECT{603, 123, 613, 133}).AllEqual(kBlack));
    EXPECT_EQ(screen->At(615, 125), GetSysColor(COLOR_WINDOW));

    SetWindowPos(black, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(CaptureScreen()->At(325, 215), GetSysColor(COLOR_WINDOW)) << "now below the white one";
    DestroyWindow(white);
    EXPECT_EQ(CaptureScreen()->At(305, 205), desktop);
    for (HWND w : {black, hidden, framed}) DestroyWindow(w);
    EXPECT_EQ(CaptureScreen()->At(650, 110), desktop);
}

// What a child's area shows when only it is presented again: the child where it paints,
// the parent around it and through a child that leaves its inside unpainted (a group box).
TEST(Screen, APresentOfAChildsAreaShowsTheChildOverItsParent)
{
    HWND parent = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE | SS_WHITERECT, 200, 200, 120, 80, nullptr,
                                  nullptr, nullptr, nullptr);
    HWND opaque = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 20, 20, 10, 10, parent,
                                  nullptr, nullptr, nullptr);
    HWND group = CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 60, 10, 40, 40, parent, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(parent && opaque && group);
    PumpMessages();
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    struct Case {
        RECT invalid;  // in the parent's client area
        POINT inside;  // a point of the child's, in screen coordinates, and what it shows
        COLORREF shows;
    };
    const Case cases[] = {
        {RECT{20, 20, 30, 30}, {225, 225}, kBlack},  // exactly the child
        {RECT{15, 15, 35, 35}, {217, 217}, white},   // the child and a margin of the parent
        {RECT{70, 25, 90, 45}, {280, 235}, white},   // the group box's unpainted inside
    };
    for (const Case& c : cases) {
        InvalidateRect(parent, &c.invalid, TRUE);
        UpdateWindow(parent);
        auto screen = CaptureScreen();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->At(c.inside.x, c.inside.y), c.shows)
            << "after presenting " << c.invalid.left << "," << c.invalid.top << " at " << c.inside.x << "," << c.inside.y;
        EXPECT_TRUE(Crop(*screen, RECT{220, 220, 230, 230}).AllEqual(kBlack)) << "the child itself";
    }
    DestroyWindow(parent);
}

}  // namespace
