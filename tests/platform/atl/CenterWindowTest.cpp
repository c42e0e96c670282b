// The kit's centring: on the owner when it can be seen, else on the work area, then kept
// inside the work area, the first clamp that applies deciding.
#include "platform/atl/AtlKit.h"

#include <gtest/gtest.h>

namespace {

// No dialog is created through this class: the test puts the handle of a plain popup in m_hWnd and
// calls CenterWindow on that.
class Placed : public atlkit::CDialogImplRoot {
public:
    BEGIN_MSG_MAP(Placed)
    END_MSG_MAP()
};

// Takes edges and passes on width and height, as CreateWindowExA wants them. A WS_POPUP window is
// placed in screen coordinates and its parent argument sets the owner. An extraStyle of 0 makes
// the window hidden.
HWND Popup(RECT r, HWND owner = nullptr, DWORD extraStyle = WS_VISIBLE)
{
    return CreateWindowExA(0, "static", "", WS_POPUP | extraStyle, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           owner, nullptr, nullptr, nullptr);
}

TEST(CenterWindow, ThePlacementRule)
{
    RECT area;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    const int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;

    enum class Owner { None, Shown, Hidden, Minimised };
    struct Case {
        const char* name;
        SIZE size;
        Owner owner;
        RECT ownerRect;
        POINT want;
    };
    // The wanted corner is the centre less half the size, each half truncated: 293 x 206 on the
    // owner 100..500 by 100..400 gives 300 - 146 = 154 and 250 - 103 = 147.
    const Case cases[] = {
        {"no owner: the work area's centre", {293, 206}, Owner::None, {}, {cx - 146, cy - 103}},
        {"a shown owner: its centre", {293, 206}, Owner::Shown, {100, 100, 500, 400}, {300 - 146, 250 - 103}},
        {"a hidden owner counts for nothing", {293, 206}, Owner::Hidden, {100, 100, 500, 400}, {cx - 146, cy - 103}},
        {"nor does a minimised one", {293, 206}, Owner::Minimised, {100, 100, 500, 400}, {cx - 146, cy - 103}},
        {"wider and taller than the work area: the left and top edges win",
         {area.right - area.left + 80, area.bottom - area.top + 60}, Owner::None, {}, {area.left, area.top}},
        {"an owner far off: pushed back inside", {293, 206}, Owner::Shown, {3000, 2000, 3400, 2300},
         {area.right - 293, area.bottom - 206}},
        {"an owner above and left of the screen", {293, 206}, Owner::Shown, {-900, -700, -500, -400},
         {area.left, area.top}},
        {"odd sizes: halves truncated", {101, 51}, Owner::Shown, {11, 11, 110, 60}, {60 - 50, 35 - 25}},
    };
    for (const Case& c : cases) {
        HWND owner = nullptr;
        if (c.owner != Owner::None) {
            // A minimised owner keeps WS_VISIBLE, so only its being minimised can rule it out.
            const DWORD style = c.owner == Owner::Hidden ? 0 : c.owner == Owner::Minimised ? (WS_VISIBLE | WS_MINIMIZE)
                                                                                            : WS_VISIBLE;
            owner = Popup(c.ownerRect, nullptr, style);
            ASSERT_NE(owner, nullptr) << c.name;
        }
        HWND dialog = Popup(RECT{5, 7, 5 + c.size.cx, 7 + c.size.cy}, owner);
        ASSERT_NE(dialog, nullptr) << c.name;
        Placed placed;
        placed.m_hWnd = dialog;
        EXPECT_TRUE(placed.CenterWindow()) << c.name;
        RECT got;
        GetWindowRect(dialog, &got);
        EXPECT_EQ(got.left, c.want.x) << c.name;
        EXPECT_EQ(got.top, c.want.y) << c.name;
        EXPECT_EQ(got.right - got.left, c.size.cx) << c.name << ": the size stays";
        // The dialog goes before its owner, since destroying an owner destroys the windows it owns
        // and would leave the dialog's handle dead.
        placed.m_hWnd = nullptr;
        DestroyWindow(dialog);
        if (owner) DestroyWindow(owner);
    }
}

}  // namespace
