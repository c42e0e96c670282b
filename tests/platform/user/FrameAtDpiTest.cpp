// The window frame at the display's DPI: the caption, the frame, the icons and the close box
// are the 96-DPI ones scaled by DPI / 96, in the metrics, the layout and the pixels, as a
// program aware of the system DPI sees them on the platform. The DPI is fixed when the
// display opens, once a process, so each DPI runs in a child process of this program with
// ANIMORA_DPI set.
#include "platform/testing/MessagePump.h"
#include "platform/testing/WindowCapture.h"
#include "platform/win32/win32.h"
#include "tests/support/DialogTemplateBuilder.h"
#include "tools/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// What each DPI gives, in pixels.
struct FrameAt {
    int dpi;
    int caption;      // SM_CYCAPTION
    int frame;        // SM_CXDLGFRAME
    int border;       // SM_CXBORDER: also each line of the frame's outline and edge
    int smallIcon;    // SM_CXSMICON: the caption's icon
    int icon;         // SM_CXICON
    int closeMargin;  // between the close box and the caption bar's edges
};
constexpr FrameAt kFrames[] = {
    {96, 20, 3, 1, 16, 32, 2},
    {144, 30, 5, 2, 24, 48, 3},
    {192, 40, 6, 2, 32, 64, 4},
};

// A DC made before the display opens, as a program may make one before its first window:
// the stock objects are made then, at 96 DPI. The caption's font must follow its window's
// DPI all the same. Then the DPI the display set.
int LogicalDpiAfterAnEarlyDc()
{
    HDC early = CreateCompatibleDC(nullptr);
    DeleteDC(early);
    GetSystemMetrics(SM_CXSCREEN);  // the display opens and sets the DPI
    HDC dc = CreateCompatibleDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    DeleteDC(dc);
    return dpi;
}

RECT WindowRect(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// Only the test below runs this, in its child.
TEST(FrameAtDpi, DISABLED_InTheChild)
{
    const int dpi = LogicalDpiAfterAnEarlyDc();
    const FrameAt* expected = nullptr;
    for (const FrameAt& f : kFrames)
        if (f.dpi == dpi) expected = &f;
    ASSERT_NE(expected, nullptr) << "ANIMORA_DPI gave " << dpi;
    const FrameAt& at = *expected;

    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), at.caption);
    for (int metric : {SM_CXDLGFRAME, SM_CYDLGFRAME, SM_CXFRAME, SM_CYFRAME})
        EXPECT_EQ(GetSystemMetrics(metric), at.frame) << "metric " << metric;
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), at.border);
    EXPECT_EQ(GetSystemMetrics(SM_CYSMICON), at.smallIcon);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), at.icon);
    EXPECT_EQ(GetSystemMetrics(SM_CXCURSOR), 32) << "cursors keep their pixels";

    // A dialog is its client area with the frame around it.
    fixture::DialogLayout layout;
    layout.cx = 191;
    layout.cy = 111;
    layout.caption = "Mmmm";
    const auto bytes = fixture::BuildDialogTemplate(layout);
    HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                             [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(dialog, nullptr);
    SetWindowPos(dialog, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT r = WindowRect(dialog);
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(r.right - r.left, client.right + 2 * at.frame);
    EXPECT_EQ(r.bottom - r.top, client.bottom + 2 * at.frame + at.caption);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    EXPECT_EQ(origin.x, r.left + at.frame);
    EXPECT_EQ(origin.y, r.top + at.frame + at.caption);

    // Where the caption, the close box and the client area begin.
    const int side = at.caption - 2 * at.closeMargin;
    const RECT box{r.right - at.frame - at.closeMargin - side, r.top + at.frame + at.closeMargin,
                   r.right - at.frame - at.closeMargin, r.top + at.frame + at.closeMargin + side};
    const LONG column = r.left + (r.right - r.left) * 3 / 4;  // clear of the text and the box
    const LONG captionBottom = r.top + at.frame + at.caption;
    struct Hit {
        POINT p;
        LRESULT code;
    };
    for (const Hit h : {Hit{{column, captionBottom - 1}, HTCAPTION}, Hit{{column, captionBottom}, HTCLIENT},
                        Hit{{box.left, box.top}, HTCLOSE}, Hit{{box.right - 1, box.bottom - 1}, HTCLOSE},
                        Hit{{box.left - 1, box.top}, HTCAPTION}, Hit{{box.left, box.bottom}, HTCAPTION},
                        Hit{{r.left + at.frame - 1, captionBottom + 5}, HTBORDER}}) {
        EXPECT_EQ(SendMessageA(dialog, WM_NCHITTEST, 0, MAKELPARAM(h.p.x, h.p.y)), h.code)
            << "at (" << h.p.x - r.left << ", " << h.p.y - r.top << ") in the window";
    }

    // What shows: the outline and the edge inside it, the caption bar, the close box, the
    // icon and the caption's text, all at the DPI's size.
    SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(LoadIconA(nullptr, IDI_APPLICATION)));
    ShowWindow(dialog, SW_SHOWNA);
    SendMessageA(dialog, WM_NCACTIVATE, TRUE, 0);
    plat::testing::PumpMessages();
    auto screen = plat::testing::CaptureScreen();
    ASSERT_TRUE(screen);
    const COLORREF captionColour = GetSysColor(COLOR_ACTIVECAPTION);
    auto pixel = [&](LONG x, LONG y) { return screen->At(x, y); };
    const LONG middle = r.top + at.frame + at.caption + 10;
    for (int i = 0; i < at.border; ++i) {
        EXPECT_EQ(pixel(r.left + i, middle), GetSysColor(COLOR_WINDOWFRAME)) << "outline, pixel " << i;
        EXPECT_EQ(pixel(r.left + at.border + i, middle), GetSysColor(COLOR_BTNHIGHLIGHT)) << "edge, pixel " << i;
    }
    for (LONG y = r.top + at.frame; y < captionBottom; ++y)
        ASSERT_EQ(pixel(column, y), captionColour) << "caption row " << y - r.top;
    EXPECT_NE(pixel(column, captionBottom), captionColour) << "the client area";
    EXPECT_NE(pixel(column, r.top + at.frame - 1), captionColour) << "the frame";
    EXPECT_EQ(pixel(box.left, box.top), GetSysColor(COLOR_BTNHIGHLIGHT)) << "the close box's raised edge";
    EXPECT_EQ(pixel(box.right - 1, box.bottom - 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(pixel(box.left - 1, box.top), captionColour);
    EXPECT_EQ(pixel(box.right, box.bottom), captionColour);
    const LONG iconLeft = r.left + at.frame + at.closeMargin;
    const LONG iconTop = r.top + at.frame + (at.caption - at.smallIcon) / 2;
    EXPECT_NE(pixel(iconLeft + at.smallIcon / 2, iconTop + at.smallIcon / 2), captionColour) << "the icon";
    EXPECT_EQ(pixel(iconLeft + at.smallIcon / 2, iconTop - 1), captionColour) << "above the icon";
    EXPECT_EQ(pixel(iconLeft + at.smallIcon / 2, iconTop + at.smallIcon), captionColour) << "below the icon";

    // The caption's text in a font of the DPI: its letters stand about 8 points tall.
    LONG inkTop = captionBottom, inkBottom = r.top;
    for (LONG y = r.top + at.frame; y < captionBottom; ++y)
        for (LONG x = iconLeft + at.smallIcon + 1; x < box.left; ++x)
            if (pixel(x, y) != captionColour) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y + 1);
            }
    const int capitals = inkBottom - inkTop;
    EXPECT_GE(capitals, at.caption * 3 / 10) << "the text's height";
    EXPECT_LE(capitals, at.caption * 6 / 10) << "the text's height";
    DestroyWindow(dialog);
}

TEST(FrameAtDpi, TheCaptionFrameIconsAndCloseBoxScaleWithTheDpi)
{
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    for (const FrameAt& at : kFrames) {
        SCOPED_TRACE("ANIMORA_DPI=" + std::to_string(at.dpi));
        fixture::ChildProcess child(self, {"--gtest_filter=FrameAtDpi.DISABLED_InTheChild", "--gtest_also_run_disabled_tests"},
                                    {"ANIMORA_DPI=" + std::to_string(at.dpi), "ANIMORA_DISPLAY=headless"});
        ASSERT_TRUE(child.Started());
        const auto code = child.Wait(60000);
        ASSERT_TRUE(code) << "the child still runs after a minute";
        EXPECT_EQ(*code, 0) << child.Output() << child.Errors();
    }
}

}  // namespace
