// The X11 backend against a real server: what it shows, what it sends, what it tells the
// window manager and the input it hands back.
#include "tests/platform/display/X11Fixture.h"

#include "platform/win32/WinVirtualKeys.h"
#include "tools/support/RunCommand.h"
#include "tests/support/XvfbSkip.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <memory>
#include <tuple>
#include <unistd.h>

namespace displaytest {

namespace {

using Kind = InputEvent::Kind;
using Button = InputEvent::Button;

// A patch whose every pixel differs from its neighbours, so a shifted or clipped copy shows.
std::unique_ptr<plat::gdi::PixelBuffer> Pattern(int width, int height, std::uint32_t seed)
{
    auto patch = std::make_unique<plat::gdi::PixelBuffer>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            patch->Row(y)[x] = (seed + static_cast<std::uint32_t>(x) * 0x010307 + static_cast<std::uint32_t>(y) * 0x0B0D11) &
                              0xFFFFFF;
    return patch;
}

std::tuple<LONG, LONG, LONG, LONG> Sides(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

std::vector<std::uint32_t> PixelsOf(const plat::gdi::PixelBuffer& patch)
{
    return std::vector<std::uint32_t>(patch.Pixels().begin(), patch.Pixels().end());
}

// Transfer through shared memory, and plain on a server that offers none.
class X11TransferTest : public X11Fixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        if (GetParam()) {
            Start();
        } else {
            Start({"-extension", "MIT-SHM"});
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Transfer, X11TransferTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "SharedMemory" : "Plain"; });

class X11DisplayTest : public X11Fixture {
protected:
    void SetUp() override { Start(); }
};

}  // namespace

TEST_P(X11TransferTest, APresentedPatchShowsPixelForPixelAndAnExposureIsAnsweredFromTheCopy)
{
    EXPECT_EQ(backend->SharedMemory(), GetParam());
    // Big enough that the whole goes by the backend's thread (through a shared segment where
    // the server offers one), while the corner is put by the presenting thread itself.
    const RECT rect{100, 80, 100 + 320, 80 + 240};
    const ::Window window = Show(Handle(1), rect);
    ASSERT_NE(window, 0u);

    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(x, window, &attributes));
    EXPECT_EQ(attributes.x, 100);
    EXPECT_EQ(attributes.y, 80);
    EXPECT_EQ(attributes.width, 320);
    EXPECT_EQ(attributes.height, 240);
    EXPECT_EQ(attributes.map_state, IsViewable);

    const auto whole = Pattern(320, 240, 0x102030);
    backend->Present(Handle(1), *whole, POINT{0, 0});
    // A patch partly outside the window is clipped to it.
    const auto corner = Pattern(40, 30, 0x805010);
    backend->Present(Handle(1), *corner, POINT{290, 220});
    Settle();

    std::vector<std::uint32_t> expected = PixelsOf(*whole);
    for (int y = 220; y < 240; ++y)
        for (int x0 = 290; x0 < 320; ++x0) expected[static_cast<std::size_t>(y) * 320 + x0] = corner->Row(y - 220)[x0 - 290];
    EXPECT_EQ(ReadPixels(window, RECT{0, 0, 320, 240}), expected);

    // Taken away and brought back behind the backend's back, as a window manager may: the
    // backend answers the exposure from its own copy.
    XUnmapWindow(x, window);
    XSync(x, False);
    XMapWindow(x, window);
    XSync(x, False);
    Settle();
    EXPECT_EQ(ReadPixels(window, RECT{0, 0, 320, 240}), expected);
}

// Hidden and shown again before the backend's thread looks, the window is never unmapped,
// so no exposure asks for what was presented while it was hidden.
TEST_P(X11TransferTest, WhatWasPresentedWhileHiddenShowsOnceShownAgain)
{
    const RECT rect{50, 50, 50 + 120, 50 + 90};
    const ::Window window = Show(Handle(1), rect);
    ASSERT_NE(window, 0u);
    for (std::uint32_t round = 0; round < 5; ++round) {
        // Held, the thread sees the window shown as it was: it never unmaps it.
        backend->HoldCalls(true);
        backend->ConfigureSurface(Handle(1), rect, false);
        const auto hidden = Pattern(120, 90, 0x304050 + round);
        backend->Present(Handle(1), *hidden, POINT{0, 0});
        backend->ConfigureSurface(Handle(1), rect, true);
        backend->HoldCalls(false);
        Settle();
        ASSERT_EQ(ReadPixels(window, RECT{0, 0, 120, 90}), PixelsOf(*hidden)) << "round " << round;
    }
}

TEST_P(X11TransferTest, OnlyTheDamagedAreasAreSent)
{
    const RECT rect{50, 50, 50 + 300, 50 + 200};
    const ::Window window = Show(Handle(1), rect);
    backend->Present(Handle(1), *Pattern(300, 200, 0), POINT{0, 0});
    Settle();
    const std::uint64_t bytesBefore = backend->BytesSent();
    const std::uint64_t putsBefore = backend->Puts();
    const std::vector<std::uint32_t> before = ReadPixels(window, RECT{0, 0, 300, 200});

    // Areas apart from each other are sent apart, whenever the thread takes them.
    const POINT places[] = {{10, 10}, {100, 40}, {200, 150}};
    for (const POINT& at : places) backend->Present(Handle(1), *Pattern(16, 12, 0xFFFFFF), at);
    Settle();
    EXPECT_EQ(backend->BytesSent() - bytesBefore, 3u * 16 * 12 * 4);
    EXPECT_EQ(backend->Puts() - putsBefore, 3u);

    std::vector<std::uint32_t> after = ReadPixels(window, RECT{0, 0, 300, 200});
    std::size_t changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
    EXPECT_GT(changed, 0u);
    EXPECT_LE(changed, 3u * 16 * 12);

    // A whole frame presented again sends only the box of the pixels that differ from what
    // the server shows: nothing at all, then one pixel.
    auto frame = Pattern(120, 80, 0x3366);
    backend->Present(Handle(1), *frame, POINT{20, 20});
    Settle();
    const std::uint64_t frameBytes = backend->BytesSent();
    backend->Present(Handle(1), *frame, POINT{20, 20});
    Settle();
    EXPECT_EQ(backend->BytesSent(), frameBytes) << "an unchanged frame";
    frame->Row(33)[71] ^= 0xFFFFFF;
    backend->Present(Handle(1), *frame, POINT{20, 20});
    Settle();
    EXPECT_EQ(backend->BytesSent() - frameBytes, 4u) << "one changed pixel";
    EXPECT_EQ(ReadPixels(window, RECT{91, 53, 92, 54}), std::vector<std::uint32_t>{frame->Row(33)[71]});

    // A hidden surface sends nothing until it shows again.
    backend->ConfigureSurface(Handle(1), rect, false);
    const std::uint64_t hiddenBefore = backend->BytesSent();
    backend->Present(Handle(1), *Pattern(300, 200, 7), POINT{0, 0});
    Settle();
    EXPECT_EQ(backend->BytesSent(), hiddenBefore);
}

TEST_F(X11DisplayTest, TheWindowManagerReadsTitleIconsOwnerAndModality)
{
    const ::Window owner = Show(Handle(1), RECT{10, 10, 210, 110});
    backend->CreateSurface(Handle(2), RECT{40, 40, 140, 90});
    backend->SetSurfaceOwner(Handle(2), Handle(1));
    backend->SetSurfaceModal(Handle(2), true);
    backend->SetSurfaceDialog(Handle(2), true);
    // Modal with no owner to be modal over: the manager is not told so.
    backend->CreateSurface(Handle(3), RECT{300, 40, 400, 90});
    backend->SetSurfaceModal(Handle(3), true);
    backend->SetSurfaceDialog(Handle(3), true);
    backend->ConfigureSurface(Handle(3), RECT{300, 40, 400, 90}, true);
    backend->SetSurfaceTitle(Handle(2), "About \xC3\x9C" "ber \xE2\x82\xAC");  // "Über €"
    const std::uint32_t big[4] = {0xFF112233, 0x80445566, 0x00000000, 0xFFFFFFFF};
    const std::uint32_t small[1] = {0xFFABCDEF};
    const plat::display::ArgbImage icons[] = {{2, 2, big, {0, 0}}, {1, 1, small, {0, 0}}};
    backend->SetSurfaceIcons(Handle(2), icons);
    backend->ConfigureSurface(Handle(2), RECT{40, 40, 140, 90}, true);
    Settle();
    const ::Window dialog = backend->XWindowOf(Handle(2));
    ASSERT_NE(dialog, 0u);

    EXPECT_EQ(PropertyText(dialog, "_NET_WM_NAME"), "About \xC3\x9C" "ber \xE2\x82\xAC");
    EXPECT_EQ(PropertyText(dialog, "WM_NAME"), "About \xC3\x9C" "ber \xE2\x82\xAC");
    EXPECT_EQ(Property32(dialog, "_NET_WM_ICON"),
              (std::vector<std::uint32_t>{2, 2, 0xFF112233, 0x80445566, 0, 0xFFFFFFFF, 1, 1, 0xFFABCDEF}));
    ::Window transientFor = 0;
    ASSERT_TRUE(XGetTransientForHint(x, dialog, &transientFor));
    EXPECT_EQ(transientFor, owner);
    EXPECT_EQ(Property32(dialog, "_NET_WM_STATE"), (std::vector<std::uint32_t>{static_cast<std::uint32_t>(AtomOf("_NET_WM_STATE_MODAL"))}));
    // Frame and caption are USER's own: no decorations (flags: decorations given; none).
    const auto motif = Property32(dialog, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u);
    EXPECT_EQ(motif[0] & 2, 2u);
    EXPECT_EQ(motif[2], 0u);
    EXPECT_EQ(Property32(dialog, "WM_PROTOCOLS"), (std::vector<std::uint32_t>{static_cast<std::uint32_t>(AtomOf("WM_DELETE_WINDOW"))}));
    EXPECT_EQ(Property32(dialog, "_NET_WM_WINDOW_TYPE"),
              (std::vector<std::uint32_t>{static_cast<std::uint32_t>(AtomOf("_NET_WM_WINDOW_TYPE_DIALOG"))}));
    EXPECT_EQ(Property32(dialog, "_NET_WM_PID"), (std::vector<std::uint32_t>{static_cast<std::uint32_t>(getpid())}));
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(PropertyText(dialog, "WM_CLIENT_MACHINE"), std::string("(not UTF8_STRING) ") + host);
    const ::Window ownerless = backend->XWindowOf(Handle(3));
    ASSERT_NE(ownerless, 0u);
    EXPECT_TRUE(Property32(ownerless, "_NET_WM_STATE").empty()) << "modal over nothing";
    EXPECT_EQ(Property32(ownerless, "_NET_WM_WINDOW_TYPE"),
              (std::vector<std::uint32_t>{static_cast<std::uint32_t>(AtomOf("_NET_WM_WINDOW_TYPE_DIALOG"))}));

    // The owner owns nothing and is not modal; a later title replaces the first.
    EXPECT_FALSE(XGetTransientForHint(x, owner, &transientFor));
    EXPECT_TRUE(Property32(owner, "_NET_WM_STATE").empty());
    backend->SetSurfaceTitle(Handle(1), "Main");
    backend->SetSurfaceIcons(Handle(2), {});
    Settle();
    EXPECT_EQ(PropertyText(owner, "_NET_WM_NAME"), "Main");
    EXPECT_TRUE(Property32(dialog, "_NET_WM_ICON").empty());
}

TEST_F(X11DisplayTest, TheWorkAreaIsTheWindowManagersOrTheWholeScreen)
{
    EXPECT_EQ(backend->ScreenSize().cx, 1280);
    EXPECT_EQ(backend->ScreenSize().cy, 1024);
    const RECT whole{0, 0, 1280, 1024};
    EXPECT_EQ(Sides(backend->WorkArea()), Sides(whole));

    // The first desktop's x, y, width, height; a second desktop's figures are not read.
    const long area[] = {0, 30, 1280, 950, 5, 5, 100, 100};
    XChangeProperty(x, DefaultRootWindow(x), AtomOf("_NET_WORKAREA"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(area), 8);
    XSync(x, False);
    Settle();
    EXPECT_EQ(Sides(backend->WorkArea()), Sides(RECT{0, 30, 1280, 980}));

    // A new backend reads it when it starts.
    auto second = X11Display::Connect(server->Name().c_str(), nullptr);
    ASSERT_TRUE(second);
    EXPECT_EQ(Sides(second->WorkArea()), Sides(RECT{0, 30, 1280, 980}));
    second.reset();

    XDeleteProperty(x, DefaultRootWindow(x), AtomOf("_NET_WORKAREA"));
    XSync(x, False);
    Settle();
    EXPECT_EQ(Sides(backend->WorkArea()), Sides(whole));
}

TEST_F(X11DisplayTest, TheActiveSurfaceHasTheKeyboardAndKeysArriveAsVirtualKeys)
{
    const ::Window window = Show(Handle(1), RECT{0, 0, 100, 100});
    const ::Window other = Show(Handle(2), RECT{200, 0, 300, 100});
    // The active surface has the keyboard, wherever the pointer is.
    backend->ActivateSurface(Handle(2));
    Settle();
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    EXPECT_EQ(focus, other);
    backend->ActivateSurface(Handle(1));
    Settle();
    XGetInputFocus(x, &focus, &revert);
    EXPECT_EQ(focus, window);
    struct Case {
        KeySym keysym;
        UINT virtualKey;
    };
    const Case cases[] = {
        {XK_Return, VK_RETURN},     {XK_KP_Enter, VK_RETURN},  {XK_Escape, VK_ESCAPE}, {XK_Tab, VK_TAB},
        {XK_space, VK_SPACE},       {XK_Shift_L, VK_SHIFT},    {XK_Shift_R, VK_SHIFT}, {XK_Control_L, VK_CONTROL},
        {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},       {XK_Left, VK_LEFT},     {XK_Up, VK_UP},
        {XK_Right, VK_RIGHT},       {XK_Down, VK_DOWN},        {XK_a, 'A'},            {XK_z, 'Z'},
        {XK_0, '0'},                {XK_9, '9'},               {XK_F1, VK_F1},         {XK_F12, VK_F12},
        {XK_BackSpace, VK_BACK},    {XK_Delete, VK_DELETE},    {XK_Home, VK_HOME},     {XK_End, VK_END},
        {XK_Prior, VK_PRIOR},       {XK_Next, VK_NEXT},
    };
    std::vector<std::pair<Kind, UINT>> expected;
    for (const Case& c : cases) {
        const KeyCode code = XKeysymToKeycode(x, c.keysym);
        ASSERT_NE(code, 0) << "the server's keymap has no key for " << XKeysymToString(c.keysym);
        XTestFakeKeyEvent(x, code, True, CurrentTime);
        XTestFakeKeyEvent(x, code, False, CurrentTime);
        expected.emplace_back(Kind::KeyDown, c.virtualKey);
        expected.emplace_back(Kind::KeyUp, c.virtualKey);
    }
    // Shift and Tab give ISO_Left_Tab, which is Tab still.
    const KeyCode shift = XKeysymToKeycode(x, XK_Shift_L);
    const KeyCode tab = XKeysymToKeycode(x, XK_Tab);
    XTestFakeKeyEvent(x, shift, True, CurrentTime);
    XTestFakeKeyEvent(x, tab, True, CurrentTime);
    XTestFakeKeyEvent(x, tab, False, CurrentTime);
    XTestFakeKeyEvent(x, shift, False, CurrentTime);
    expected.insert(expected.end(), {{Kind::KeyDown, VK_SHIFT}, {Kind::KeyDown, VK_TAB}, {Kind::KeyUp, VK_TAB},
                                     {Kind::KeyUp, VK_SHIFT}});
    XSync(x, False);

    ASSERT_TRUE(input->WaitFor(expected.size()));
    std::vector<std::pair<Kind, UINT>> got;
    for (const InputEvent& e : input->Events()) got.emplace_back(e.kind, e.virtualKey);
    EXPECT_EQ(got, expected);
}

// Small frames are put by the presenting thread, and Xlib may read the server's events
// while it writes them: they must still reach USER, however long the frames go on.
TEST_F(X11DisplayTest, InputArrivesWhileAnotherThreadPutsFrames)
{
    const ::Window window = Show(Handle(1), RECT{0, 0, 200, 100});
    ASSERT_NE(window, 0u);
    backend->ActivateSurface(Handle(1));
    Settle();
    std::atomic<bool> stop{false};
    std::thread painter([&] {
        for (std::uint32_t frame = 0; !stop.load(); ++frame) {
            backend->Present(Handle(1), *Pattern(32, 32, frame * 0x010203), POINT{static_cast<LONG>(frame % 150), 20});
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const KeyCode code = XKeysymToKeycode(x, XK_space);
    bool arrived = true;
    for (std::size_t n = 1; n <= 30 && arrived; ++n) {
        // One key at a time: each must come while the frames go on, not with a later event.
        XTestFakeKeyEvent(x, code, n % 2 == 1, CurrentTime);
        XSync(x, False);
        arrived = input->WaitFor(n);
        EXPECT_TRUE(arrived) << "key event " << n << " did not arrive";
    }
    stop = true;
    painter.join();
}

TEST_F(X11DisplayTest, PointerInputArrivesInUsersScreenCoordinates)
{
    const RECT rect{300, 200, 500, 350};
    const ::Window window = Show(Handle(1), rect);
    ASSERT_NE(window, 0u);
    const int screen = DefaultScreen(x);
    XTestFakeMotionEvent(x, screen, 337, 221, CurrentTime);
    for (unsigned button : {1u, 2u, 3u, 4u, 5u}) {
        XTestFakeButtonEvent(x, button, True, CurrentTime);
        XTestFakeButtonEvent(x, button, False, CurrentTime);
    }
    // A window manager moves the window where it likes: USER hears where it went, and
    // positions are where the pointer really is.
    XMoveWindow(x, window, 600, 500);
    XSync(x, False);
    XTestFakeMotionEvent(x, screen, 610, 505, CurrentTime);
    XSync(x, False);

    struct Expected {
        Kind kind;
        Button button;
        POINT point;
    };
    const Expected expected[] = {
        {Kind::MouseMove, Button::Left, {337, 221}},  {Kind::ButtonDown, Button::Left, {337, 221}},
        {Kind::ButtonUp, Button::Left, {337, 221}},   {Kind::ButtonDown, Button::Middle, {337, 221}},
        {Kind::ButtonUp, Button::Middle, {337, 221}}, {Kind::ButtonDown, Button::Right, {337, 221}},
        {Kind::ButtonUp, Button::Right, {337, 221}},  {Kind::Moved, Button::Left, {600, 500}},
        {Kind::MouseMove, Button::Left, {610, 505}},
    };
    ASSERT_TRUE(input->WaitFor(std::size(expected)));
    const auto events = input->Events();
    ASSERT_EQ(events.size(), std::size(expected)) << "the wheel gives nothing";
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        if (events[i].kind != Kind::MouseMove && events[i].kind != Kind::Moved) {
            EXPECT_EQ(events[i].button, expected[i].button);
        }
        EXPECT_EQ(events[i].point.x, expected[i].point.x);
        EXPECT_EQ(events[i].point.y, expected[i].point.y);
    }
}

// Unmapped by another client (as a manager minimises it) or covered whole by another window:
// presents only change the backend's copy, and the whole window goes once it shows again.
TEST_F(X11DisplayTest, NothingIsSentForAWindowThatCannotBeSeenAndAllOfItGoesOnceItCan)
{
    const RECT rect{100, 100, 100 + 200, 100 + 100};
    const ::Window window = Show(Handle(1), rect);
    ASSERT_NE(window, 0u);
    backend->Present(Handle(1), *Pattern(200, 100, 1), POINT{0, 0});
    Settle();

    struct Hider {
        const char* what;
        std::function<void()> hide, show;
    };
    ::Window cover = 0;
    const Hider hiders[] = {
        {"unmapped", [&] { XUnmapWindow(x, window); }, [&] { XMapWindow(x, window); }},
        {"covered",
         [&] {
             cover = XCreateSimpleWindow(x, DefaultRootWindow(x), 50, 50, 400, 300, 0, 0, 0);
             XMapRaised(x, cover);
         },
         [&] { XDestroyWindow(x, cover); }},
    };
    std::uint32_t seed = 2;
    for (const Hider& hider : hiders) {
        SCOPED_TRACE(hider.what);
        hider.hide();
        XSync(x, False);
        Settle();
        const std::uint64_t before = backend->BytesSent();
        std::unique_ptr<plat::gdi::PixelBuffer> last;
        // A small frame (put by the presenting thread) and a whole window (by the backend's).
        for (int round = 0; round < 3; ++round) {
            backend->Present(Handle(1), *Pattern(20, 20, ++seed), POINT{10, 10});
            last = Pattern(200, 100, ++seed);
            backend->Present(Handle(1), *last, POINT{0, 0});
        }
        Settle();
        EXPECT_EQ(backend->BytesSent(), before) << "bytes sent while it could not be seen";
        hider.show();
        XSync(x, False);
        Settle();
        EXPECT_EQ(ReadPixels(window, RECT{0, 0, 200, 100}), PixelsOf(*last)) << "whole again once it shows";
    }
}

// Another client destroys one of our windows: USER hears of it, and the backend carries on
// with the window gone.
TEST_F(X11DisplayTest, AWindowDestroyedByAnotherClientArrivesAsDestroyed)
{
    Show(Handle(1), RECT{0, 0, 50, 50});
    const ::Window window = Show(Handle(2), RECT{100, 0, 150, 50});
    XDestroyWindow(x, window);
    XSync(x, False);
    ASSERT_TRUE(input->WaitFor(1));
    Settle();
    const auto events = input->Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Destroyed);
    EXPECT_EQ(events[0].window, Handle(2));

    // USER's window still presents and moves until it ends as its close would.
    backend->Present(Handle(2), *Pattern(50, 50, 3), POINT{0, 0});
    backend->Present(Handle(2), *Pattern(8, 8, 4), POINT{0, 0});
    backend->ConfigureSurface(Handle(2), RECT{120, 0, 170, 50}, true);
    Settle();
    backend->DestroySurface(Handle(2));
    Settle();
    EXPECT_NE(backend->XWindowOf(Handle(1)), 0u);
    EXPECT_EQ(input->Events().size(), 1u);
}

// With no window manager the backend moves the window with the pointer itself, from the
// press on the caption until the button comes up, and says where it went.
TEST_F(X11DisplayTest, ACaptionDragWithoutAWindowManagerMovesTheWindowWithThePointer)
{
    const ::Window window = Show(Handle(1), RECT{100, 100, 300, 200});
    ASSERT_NE(window, 0u);
    const int screen = DefaultScreen(x);
    XTestFakeMotionEvent(x, screen, 110, 105, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XSync(x, False);
    ASSERT_TRUE(input->WaitFor(2));
    ASSERT_TRUE(backend->BeginSurfaceMove(Handle(1), POINT{110, 105}));
    Settle();
    XTestFakeMotionEvent(x, screen, 160, 130, CurrentTime);
    XTestFakeMotionEvent(x, screen, 210, 155, CurrentTime);
    XSync(x, False);
    Settle();
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XTestFakeMotionEvent(x, screen, 220, 160, CurrentTime);
    XSync(x, False);
    Settle();

    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(x, window, &attributes));
    EXPECT_EQ(attributes.x, 200);
    EXPECT_EQ(attributes.y, 150);
    struct Expected {
        Kind kind;
        POINT point;
    };
    const Expected expected[] = {
        {Kind::MouseMove, {110, 105}}, {Kind::ButtonDown, {110, 105}}, {Kind::Moved, {150, 125}},
        {Kind::Moved, {200, 150}},     {Kind::ButtonUp, {210, 155}},   {Kind::MouseMove, {220, 160}},
    };
    ASSERT_TRUE(input->WaitFor(std::size(expected)));
    const auto events = input->Events();
    ASSERT_EQ(events.size(), std::size(expected)) << "the drag's motions are no mouse input";
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_EQ(events[i].point.x, expected[i].point.x);
        EXPECT_EQ(events[i].point.y, expected[i].point.y);
    }

    // A press that has already come up moves nothing.
    ASSERT_TRUE(backend->BeginSurfaceMove(Handle(1), POINT{220, 160}));
    Settle();
    XTestFakeMotionEvent(x, screen, 260, 200, CurrentTime);
    XSync(x, False);
    Settle();
    ASSERT_TRUE(XGetWindowAttributes(x, window, &attributes));
    EXPECT_EQ(attributes.x, 200);
}

// The keyboard focus going to another program's window is the program's loss of the
// foreground; focus moving between its own windows is none.
TEST_F(X11DisplayTest, TheFocusLeavingTheProgramsWindowsAndComingBackIsReported)
{
    const ::Window first = Show(Handle(1), RECT{0, 0, 50, 50});
    const ::Window second = Show(Handle(2), RECT{100, 0, 150, 50});
    const ::Window foreign = XCreateSimpleWindow(x, DefaultRootWindow(x), 300, 0, 50, 50, 0, 0, 0);
    XMapWindow(x, foreign);
    XSync(x, False);
    const auto focus = [&](::Window to) {
        XSetInputFocus(x, to, RevertToParent, CurrentTime);
        XSync(x, False);
        Settle();
    };
    focus(first);
    focus(second);
    EXPECT_TRUE(input->Events().empty()) << "from one of ours to another";
    focus(foreign);
    focus(first);
    ASSERT_TRUE(input->WaitFor(2));
    const auto events = input->Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::Foreground);
    EXPECT_EQ(events[0].window, nullptr) << "lost";
    EXPECT_EQ(events[1].kind, Kind::Foreground);
    EXPECT_EQ(events[1].window, Handle(1)) << "back, to this one";
}

TEST_F(X11DisplayTest, TheWindowManagersCloseArrivesAsCloseForThatWindow)
{
    Show(Handle(1), RECT{0, 0, 50, 50});
    const ::Window window = Show(Handle(2), RECT{100, 0, 150, 50});
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = AtomOf("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(AtomOf("WM_TAKE_FOCUS"));  // not a close
    XSendEvent(x, window, False, NoEventMask, &event);
    event.xclient.data.l[0] = static_cast<long>(AtomOf("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &event);
    XSync(x, False);

    ASSERT_TRUE(input->WaitFor(1));
    Settle();
    const auto events = input->Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Close);
    EXPECT_EQ(events[0].window, Handle(2));
}

TEST_P(X11TransferTest, PaintsFromOtherThreadsWhileWindowsMoveAndResizeEndWithTheLastPixels)
{
    const RECT start{0, 0, 120, 90};
    Show(Handle(1), start);
    Show(Handle(2), RECT{200, 0, 320, 90});
    std::atomic<bool> stop{false};
    // As animation threads do: presents of one frame after another, any size of window.
    auto painter = [&](HWND window, std::uint32_t seed) {
        for (std::uint32_t frame = 0; !stop.load(); ++frame)
            backend->Present(window, *Pattern(64, 48, seed + frame), POINT{static_cast<LONG>(frame % 40), 10});
    };
    std::thread first(painter, Handle(1), 0x100000);
    std::thread second(painter, Handle(2), 0x200000);
    for (int i = 0; i < 40; ++i) {
        const RECT moved{i * 3, i * 2, i * 3 + 120 + i, i * 2 + 90 + (i % 7)};
        backend->ConfigureSurface(Handle(1), moved, true);
        const HWND order[] = {i % 2 ? Handle(1) : Handle(2), i % 2 ? Handle(2) : Handle(1)};
        backend->RestackSurfaces(order);
        if (i % 10 == 0) backend->Flush();
    }
    stop = true;
    first.join();
    second.join();

    const RECT last{400, 300, 400 + 150, 300 + 100};
    backend->ConfigureSurface(Handle(1), last, true);
    const auto final = Pattern(150, 100, 0x0A0B0C);
    backend->Present(Handle(1), *final, POINT{0, 0});
    Settle();
    EXPECT_EQ(ReadPixels(backend->XWindowOf(Handle(1)), RECT{0, 0, 150, 100}), PixelsOf(*final));
}

// A big change goes by the backend's thread and a small one straight from the presenting
// thread: the later present must win, whichever way each went.
TEST_P(X11TransferTest, ASmallPresentAfterABigOneIsNotOvertakenByIt)
{
    const ::Window window = Show(Handle(1), RECT{0, 0, 320, 240});
    ASSERT_NE(window, 0u);
    for (std::uint32_t round = 0; round < 20; ++round) {
        backend->Present(Handle(1), *Pattern(320, 240, 0x010101 * round), POINT{0, 0});
        // Small ones keep coming while the thread takes the big one out and sends it.
        std::unique_ptr<plat::gdi::PixelBuffer> corner;
        for (std::uint32_t k = 0; k < 300; ++k) {
            corner = Pattern(24, 16, 0x800000 + round * 1000 + k);
            backend->Present(Handle(1), *corner, POINT{10, 10});
        }
        Settle();
        ASSERT_EQ(ReadPixels(window, RECT{10, 10, 34, 26}), PixelsOf(*corner)) << "round " << round;
    }
}

// A server in an IPC namespace of its own offers MIT-SHM but cannot reach our segments, as
// one on another machine. The backend learns that from the error its first attach draws,
// and it must learn it even while another thread puts frames (and so reads the server's
// replies, errors included): otherwise big presents go out as shared puts that fail.
class X11UnreachableSegmentTest : public X11Fixture {
protected:
    void SetUp() override
    {
        if (fixture::RunCommand("unshare", {"--ipc", "true"}) != 0)
            GTEST_SKIP() << "needs unshare --ipc (util-linux, and the right to make namespaces)";
        Start({}, {"unshare", "--ipc"});
    }
};

TEST_F(X11UnreachableSegmentTest, FallsBackToPlainPutsEvenWhileFramesGoOut)
{
    // The race is narrow: each connection is a new chance to lose the error.
    for (int connection = 0; connection < 20; ++connection) {
        auto other = X11Display::Connect(server->Name().c_str(), nullptr);
        ASSERT_TRUE(other);
        std::atomic<bool> stop{false};
        const RECT small{0, 0, 80, 60};
        other->CreateSurface(Handle(1), small);
        other->ConfigureSurface(Handle(1), small, true);
        std::thread painter([&] {
            for (std::uint32_t frame = 0; !stop.load(); ++frame)
                other->Present(Handle(1), *Pattern(16, 16, frame * 0x030201), POINT{static_cast<LONG>(frame % 60), 5});
        });
        const RECT big{100, 0, 100 + 400, 300};
        other->CreateSurface(Handle(2), big);
        other->ConfigureSurface(Handle(2), big, true);
        const auto pattern = Pattern(400, 300, 0x204060 + static_cast<std::uint32_t>(connection));
        other->Present(Handle(2), *pattern, POINT{0, 0});
        ASSERT_TRUE(other->Flush());
        ASSERT_TRUE(other->Flush());
        stop = true;
        painter.join();
        other->Present(Handle(2), *pattern, POINT{0, 0});
        ASSERT_TRUE(other->Flush());
        EXPECT_FALSE(other->SharedMemory()) << "connection " << connection;
        ASSERT_EQ(ReadPixels(other->XWindowOf(Handle(2)), RECT{0, 0, 400, 300}), PixelsOf(*pattern))
            << "connection " << connection;
    }
}

// A 16-bit screen is drawn to, each pixel packed into its 5-6-5 bits on the way out, by the
// backend's thread (through a shared segment, or plain) and by a presenting thread alike.
class X11SixteenBitTest : public X11Fixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        std::vector<std::string> arguments{"-screen", "0", "640x480x16"};  // in place of the usual screen
        if (!GetParam()) arguments.insert(arguments.end(), {"-extension", "MIT-SHM"});
        Start(arguments);
    }
};

INSTANTIATE_TEST_SUITE_P(Transfer, X11SixteenBitTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "SharedMemory" : "Plain"; });

TEST_P(X11SixteenBitTest, PixelsArePackedIntoTheScreensFormat)
{
    EXPECT_EQ(backend->SharedMemory(), GetParam());
    const ::Window window = Show(Handle(1), RECT{10, 10, 10 + 300, 10 + 280});
    ASSERT_NE(window, 0u);
    const auto whole = Pattern(300, 280, 0x9C4A21);  // more than a presenting thread puts itself
    const auto small = Pattern(31, 17, 0x0355F7);     // small enough that it does
    const std::uint64_t before = backend->BytesSent();
    backend->Present(Handle(1), *whole, POINT{0, 0});
    Settle();
    backend->Present(Handle(1), *small, POINT{101, 50});
    Settle();

    std::vector<std::uint32_t> expected = PixelsOf(*whole);
    for (int y = 0; y < 17; ++y)
        for (int x0 = 0; x0 < 31; ++x0) expected[static_cast<std::size_t>(y + 50) * 300 + x0 + 101] = small->Row(y)[x0];
    for (std::uint32_t& p : expected) p &= 0xF8FCF8;  // what 5, 6 and 5 bits keep
    EXPECT_EQ(ReadPixels(window, RECT{0, 0, 300, 280}), expected);
    EXPECT_EQ(backend->BytesSent() - before, (300u * 280 + 31u * 17) * 2) << "two bytes a pixel";
}

// The DPI fonts and dialogs follow: the desktop's Xft.dpi, else the screen's size in steps
// of a quarter of 96, and ANIMORA_DPI over both.
TEST(X11Display, TheDpiIsTheDesktopsElseTheScreensUnlessTheSettingSaysOtherwise)
{
    SKIP_WITHOUT_XVFB();
    struct Case {
        const char* serverDpi;
        const char* resources;  // RESOURCE_MANAGER of the root window, as xrdb leaves it
        const char* setting;    // ANIMORA_DPI
        int dpi;
    } const cases[] = {
        {"96", nullptr, nullptr, 96},
        {"100", nullptr, nullptr, 96},  // Xvfb's own default: a screen size a little off
        {"192", nullptr, nullptr, 192},
        {"96", "Xcursor.size:\t24\nXft.dpi:\t144\n", nullptr, 144},
        {"96", "Xft.dpi: 192\n", "120", 120},
        {"192", nullptr, "nonsense", 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("-dpi ") + c.serverDpi + (c.resources ? ", resources" : "") +
                     (c.setting ? std::string(", ANIMORA_DPI=") + c.setting : ""));
        // -noreset: the server keeps the property when the client that set it leaves.
        fixture::XvfbServer server({"-dpi", c.serverDpi, "-noreset"});
        ASSERT_TRUE(server.Running()) << server.Why();
        if (c.resources) {
            ::Display* x = XOpenDisplay(server.Name().c_str());
            ASSERT_TRUE(x);
            XChangeProperty(x, DefaultRootWindow(x), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(c.resources), static_cast<int>(std::strlen(c.resources)));
            XCloseDisplay(x);
        }
        if (c.setting) {
            setenv("ANIMORA_DPI", c.setting, 1);
        } else {
            unsetenv("ANIMORA_DPI");
        }
        auto backend = X11Display::Connect(server.Name().c_str(), nullptr);
        ASSERT_TRUE(backend);
        EXPECT_EQ(backend->Dpi(), c.dpi);
        unsetenv("ANIMORA_DPI");
    }
}

TEST(X11Display, RefusesAScreenItCannotDrawTo)
{
    SKIP_WITHOUT_XVFB();
    fixture::XvfbServer server({"-screen", "0", "640x480x8"});
    ASSERT_TRUE(server.Running()) << server.Why();
    ::testing::internal::CaptureStderr();
    auto backend = X11Display::Connect(server.Name().c_str(), nullptr);
    const std::string note = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(backend);
    EXPECT_NE(note.find("cannot use display \"" + server.Name() + "\": its screen is 8-bit PseudoColor"),
              std::string::npos)
        << note;
}

}  // namespace displaytest
