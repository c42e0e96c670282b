// The demo as a person uses it, on the headless display: it starts, plays, shows the hand
// over its banner, opens its link, opens and closes its About box and ends, with exit code 0
// and nothing left behind.
#include "app/DemoDialog.h"
#include "platform/core/Object.h"
#include "platform/shell/LaunchLog.h"
#include "platform/testing/ResourceOverrides.h"
#include "platform/testing/SyntheticInput.h"
#include "platform/testing/WaitObserver.h"
#include "platform/testing/WindowCapture.h"
#include "tests/support/DialogTemplateBuilder.h"
#include "tests/support/TestWatchdog.h"
#include "tools/support/RunningProgram.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

using fixture::CentreOf;
using fixture::RunningProgram;
using plat::ObjectKind;

// Drives the demo through synthetic mouse and key input and checks it from outside, by window
// queries, captured pixels, recorded launches and counts of live objects. The fixture takes the
// counts before the program starts; a test then sends input, lets the program settle and looks at
// the result, and teardown ends the program and compares the counts. Animations move only when a
// test lets a wait expire, so two screen shots differ because of a step the test took, unless
// automatic expiry is switched on. The missing-resource tests put off the start until their
// overrides are in place, and the ending tests take the way of closing as their parameter.
constexpr const char* kMainCaption = "ATL AnimoraDemo";
constexpr const char* kAboutCaption = "About ATLAnimoraDemo";

// The order matters: slot i of a count array belongs to entry i here, and
// NoBanner_NothingPlaysAndTheDialogWorks reads baseline[5] as the number of threads. Inserting a
// kind before Thread would make that test compare with the wrong count; append instead.
constexpr std::array<ObjectKind, 10> kTracked = {
    ObjectKind::Window, ObjectKind::DeviceContext, ObjectKind::Bitmap,  ObjectKind::Brush,  ObjectKind::Event,
    ObjectKind::Thread, ObjectKind::GlobalBlock,   ObjectKind::Picture, ObjectKind::Stream, ObjectKind::Font};

// Takes one count for each tracked kind. The array type compares element by element, so TearDown
// can set a whole snapshot against another with a single check.
std::array<int, kTracked.size()> LiveCounts()
{
    std::array<int, kTracked.size()> counts{};
    for (std::size_t i = 0; i < kTracked.size(); ++i) counts[i] = plat::LiveObjectCount(kTracked[i]);
    return counts;
}

RECT ScreenRectOf(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// A failed capture is reported with EXPECT, since ASSERT cannot be used in a function that returns
// a value. The caller then gets an empty image; two empty images are equal, so the checks that a
// frame has changed fail as well.
plat::testing::PixelImage Shot(const RECT& area)
{
    auto screen = plat::testing::CaptureScreen();
    EXPECT_TRUE(screen);
    return screen ? plat::testing::Crop(*screen, area) : plat::testing::PixelImage{};
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::shell::ClearRecordedLaunches();
        baseline = LiveCounts();
        Start();
        ASSERT_NE(main, nullptr) << "the main dialog is shown";
        banner = GetDlgItem(main, IDC_BANNER);
        ASSERT_NE(banner, nullptr);
        // The banner's thread has drawn its first frame, so that no test takes its first wait
        // for one of another animation's.
        ASSERT_TRUE(WaitForNewAnimations({}, 1)) << "the banner did not start";
    }

    // Also usable for a second run in the same test, as emplace destroys a program that is still
    // held before it makes the new one. It sets only `main`; `banner` is looked up by SetUp.
    void Start()
    {
        program.emplace();
        ASSERT_TRUE(program->Settle());
        main = program->Window(kMainCaption);
    }

    // The program has to be gone before the counts are read, or its own windows and threads would
    // show up as left behind.
    void TearDown() override
    {
        program.reset();
        EXPECT_EQ(LiveCounts(), baseline) << "live windows, DCs, bitmaps, brushes, events, threads, blocks, "
                                             "pictures, streams and fonts are back where they were";
    }

    // Lets `thread`'s animation go on to its next frame and waits until the window shows it.
    void NextFrame(DWORD thread)
    {
        // The count is read before the wait expires. Read afterwards, it might already include the
        // thread's next wait, and the call below would then wait for one more that nobody lets
        // happen.
        const std::size_t before = waits.WaitCount();
        // The list also holds waits that are over; one without a result is still pending. Only the
        // first pending wait of the thread is expired, so the animation moves by one step.
        for (const auto& wait : waits.Waits()) {
            if (wait.threadId == thread && !wait.result) {
                ASSERT_TRUE(waits.ExpireWait(wait.index));
                break;
            }
        }
        // One more wait means that the thread has dealt with the expired one and waits again.
        // Settling after that lets the window paint before a caller takes its shot.
        ASSERT_TRUE(waits.WaitForWaitCount(before + 1));
        ASSERT_TRUE(program->Settle());
    }

    // The threads of the animations that wait now, oldest first.
    std::vector<DWORD> AnimationThreads() const
    {
        // A thread is added only if it is not in the list yet, so the size is the number of
        // waiting animations and not of waits.
        std::vector<DWORD> threads;
        for (const auto& wait : waits.Waits())
            if (!wait.result && std::find(threads.begin(), threads.end(), wait.threadId) == threads.end())
                threads.push_back(wait.threadId);
        return threads;
    }

    // Opens the About box with Enter; with `waitForPictures`, waits until both its pictures
    // show their first frame (their threads wait after it) and the box has painted them.
    HWND OpenAbout(bool waitForPictures = false)
    {
        const std::vector<DWORD> before = AnimationThreads();
        plat::testing::PressKey(VK_RETURN);
        EXPECT_TRUE(program->Settle());
        if (waitForPictures) {
            EXPECT_TRUE(WaitForNewAnimations(before, 2)) << "the About box's two pictures did not start";
            EXPECT_TRUE(program->Settle());
        }
        return program->Window(kAboutCaption);
    }

    // Blocks until `count` animation threads that were not among `before` wait after their
    // first frame; false when they do not within the observer's real-time limit. Counting the
    // threads, not the waits, keeps a wait of another animation from passing for one of theirs.
    bool WaitForNewAnimations(const std::vector<DWORD>& before, std::size_t count) const
    {
        for (std::size_t seen = waits.WaitCount();; ++seen) {
            std::size_t fresh = 0;
            for (DWORD thread : AnimationThreads())
                if (std::find(before.begin(), before.end(), thread) == before.end()) ++fresh;
            if (fresh >= count) return true;
            if (!waits.WaitForWaitCount(seen + 1)) return false;
        }
    }

    plat::testing::WaitObserver waits;  // before the program: its animations wait on it
    std::array<int, kTracked.size()> baseline{};
    // Optional, so that a derived fixture can change resources before the program starts and
    // TearDown can end it before the members are destroyed.
    std::optional<RunningProgram> program;
    HWND main = nullptr;
    HWND banner = nullptr;
};

TEST_F(ProgramTest, StartsCentredOnTheWorkAreaWithTheBannerPlaying)
{
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const RECT r = ScreenRectOf(main);
    // Each half is rounded down by itself, and the expected value must do the same. With a work
    // area from 0 to 1024 and a dialog 301 wide, this gives 512 - 150 = 362, while (1024 - 301) /
    // 2 would give 361.
    EXPECT_EQ(r.left, (area.left + area.right) / 2 - (r.right - r.left) / 2);
    EXPECT_EQ(r.top, (area.top + area.bottom) / 2 - (r.bottom - r.top) / 2);
    EXPECT_NE(SendMessageA(main, WM_GETICON, ICON_BIG, 0), 0) << "the program's icon";
    EXPECT_EQ(SendMessageA(main, WM_GETICON, ICON_SMALL, 0), 0) << "only the large icon is set";

    const RECT picture = ScreenRectOf(banner);
    EXPECT_EQ(picture.right - picture.left, 218) << "the control takes the banner's size";
    EXPECT_EQ(picture.bottom - picture.top, 80);

    // Until the banner's thread has begun a wait, AnimationThreads has nothing to find and the
    // count of one below would fail.
    ASSERT_TRUE(waits.WaitForWaiter());
    const auto threads = AnimationThreads();
    ASSERT_EQ(threads.size(), 1u) << "one animation: the banner's";
    const auto first = Shot(picture);
    NextFrame(threads[0]);
    EXPECT_NE(Shot(picture).pixels, first.pixels) << "the banner moves on to its next frame";
}

TEST_F(ProgramTest, TheHandShowsOverTheBannerOnly)
{
    // The test compares handles, not images: loading the same cursor resource from the same module
    // again has to give the handle the program uses.
    const HCURSOR hand = LoadCursorA(reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr)),
                                     MAKEINTRESOURCEA(IDC_LINK_CURSOR));
    ASSERT_NE(hand, nullptr);
    const RECT r = ScreenRectOf(banner);
    struct Case {
        const char* name;
        POINT at;
        bool hand;
    };
    // The right and bottom edges of a RECT lie outside it. With the banner's width of 218 and a
    // left edge at 100, x = 317 is the last column with the hand and 318 has none. The last case
    // comes after points outside, so it also shows that the hand returns.
    const Case cases[] = {
        {"inside", {r.left + 100, r.top + 40}, true},
        {"the top-left corner", {r.left, r.top}, true},
        {"the last pixel", {r.right - 1, r.bottom - 1}, true},
        {"the right edge", {r.right, r.top + 40}, false},
        {"the bottom edge", {r.left + 100, r.bottom}, false},
        {"the dialog beside it", {r.left - 5, r.top + 40}, false},
        {"back inside", {r.left + 10, r.top + 10}, true},
    };
    for (const Case& c : cases) {
        plat::testing::MoveMouse(c.at);
        ASSERT_TRUE(program->Settle());
        EXPECT_EQ(GetCursor() == hand, c.hand) << c.name;
    }
}

TEST_F(ProgramTest, AClickOnTheBannerOpensTheLinkAndBesideItNothing)
{
    const RECT r = ScreenRectOf(banner);
    // The click beside the banner goes first, while the list of launches is still empty. Done
    // after the other click, it could not be told apart by a check for an empty list.
    plat::testing::Click(POINT{r.left - 3, r.top + 10});
    ASSERT_TRUE(program->Settle());
    EXPECT_TRUE(plat::shell::RecordedLaunches().empty());

    plat::testing::Click(POINT{r.left + 50, r.top + 50});
    ASSERT_TRUE(program->Settle());
    const auto launches = plat::shell::RecordedLaunches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].owner, main);
    EXPECT_EQ(launches[0].verb, std::optional<std::string>("open"));
    EXPECT_EQ(launches[0].file, CDemoDialog::linkAddress);
    EXPECT_EQ(launches[0].parameters, std::optional<std::string>("")) << "an empty string, not a null pointer";
    EXPECT_EQ(launches[0].directory, std::nullopt);
    EXPECT_EQ(launches[0].showCommand, SW_HIDE);
    EXPECT_NE(program->Window(kMainCaption), nullptr) << "the dialog carries on";
}

TEST_F(ProgramTest, EnterOpensTheAboutBoxOverADisabledMainDialog)
{
    ASSERT_TRUE(waits.WaitForWaiter());
    // Noted while the banner's is the only animation. Once the About box is open there are three
    // threads, and this id is what tells the banner's from the other two.
    const DWORD bannerThread = AnimationThreads().at(0);

    HWND about = OpenAbout(true);
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(IsWindowEnabled(main));
    EXPECT_EQ(GetWindow(about, GW_OWNER), main);
    const POINT aboutCentre = CentreOf(about), mainCentre = CentreOf(main);
    // One pixel of slack, because halving odd widths and heights in whole numbers can shift a
    // centre by one.
    EXPECT_LE(std::abs(aboutCentre.x - mainCentre.x), 1) << "centred on the main dialog";
    EXPECT_LE(std::abs(aboutCentre.y - mainCentre.y), 1);

    HWND credit = GetDlgItem(about, IDC_CREDIT_PICTURE), title = GetDlgItem(about, IDC_TITLE_PICTURE);
    ASSERT_NE(credit, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(ScreenRectOf(credit).right - ScreenRectOf(credit).left, 40);
    EXPECT_EQ(ScreenRectOf(title).bottom - ScreenRectOf(title).top, 38);

    // Both pictures play, and so does the banner behind.
    const auto threads = AnimationThreads();
    EXPECT_EQ(threads.size(), 3u);
    const auto creditBefore = Shot(ScreenRectOf(credit));
    const auto titleBefore = Shot(ScreenRectOf(title));
    // Which thread plays which picture is not known, and need not be: both are moved on by a frame
    // before either picture is compared.
    for (DWORD thread : threads)
        if (thread != bannerThread) NextFrame(thread);
    EXPECT_NE(Shot(ScreenRectOf(credit)).pixels, creditBefore.pixels);
    EXPECT_NE(Shot(ScreenRectOf(title)).pixels, titleBefore.pixels);

    // The main dialog takes no clicks while the About box is open.
    plat::testing::Click(CentreOf(banner));
    ASSERT_TRUE(program->Settle());
    EXPECT_TRUE(plat::shell::RecordedLaunches().empty());
}

TEST_F(ProgramTest, EachWayOfClosingTheAboutBox)
{
    struct Case {
        const char* name;
        std::function<void(HWND about)> close;
    };
    const Case cases[] = {
        {"OK", [](HWND about) { plat::testing::Click(CentreOf(GetDlgItem(about, IDOK))); }},
        {"Enter", [](HWND) { plat::testing::PressKey(VK_RETURN); }},
        {"Esc", [](HWND) { plat::testing::PressKey(VK_ESCAPE); }},
        {"the close box",
         [](HWND about) {
             RECT r = ScreenRectOf(about);
             // Measured from the top-right corner of the window, 13 pixels in and 13 down, so the
             // point does not depend on the size of the box.
             plat::testing::Click(POINT{r.right - 3 - 2 - 8, r.top + 3 + 10});
         }},
        {"the window manager's close", [](HWND about) { plat::testing::RequestClose(about); }},
    };
    waits.SetAutoExpire(true);  // the animations play on without being watched here
    // One program goes through the whole list, so each way of closing must leave the main dialog
    // enabled and able to take the Enter that opens the next box.
    for (const Case& c : cases) {
        HWND about = OpenAbout();
        ASSERT_NE(about, nullptr) << c.name;
        c.close(about);
        ASSERT_TRUE(program->Settle()) << c.name;
        EXPECT_EQ(program->Window(kAboutCaption), nullptr) << c.name;
        // The window must be destroyed, not just hidden; a hidden one would still be a valid
        // handle.
        EXPECT_FALSE(IsWindow(about)) << c.name;
        EXPECT_TRUE(IsWindowEnabled(main)) << c.name;
    }
    EXPECT_NE(program->Window(kMainCaption), nullptr) << "the program goes on";
}

TEST_F(ProgramTest, TheAboutBoxFollowsTheMovedMainDialogAndStaysInsideTheWorkArea)
{
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const RECT r = ScreenRectOf(main);
    const int w = r.right - r.left, h = r.bottom - r.top;
    waits.SetAutoExpire(true);

    struct Case {
        const char* name;
        POINT mainAt;
    };
    const Case cases[] = {
        {"moved left and up", {40, 30}},
        {"at the right edge: pushed back in", {area.right - w, 300}},
        {"at the bottom edge: pushed back in", {500, area.bottom - h}},
    };
    for (const Case& c : cases) {
        // Moves the dialog only: the two zeros for its size are ignored because of SWP_NOSIZE, and
        // neither stacking order nor activation changes.
        SetWindowPos(main, nullptr, c.mainAt.x, c.mainAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        HWND about = OpenAbout();
        ASSERT_NE(about, nullptr) << c.name;
        const RECT a = ScreenRectOf(about);
        const POINT m = CentreOf(main);
        const int aw = a.right - a.left, ah = a.bottom - a.top;
        // The expected place is centred first and pushed back into the work area second. With an
        // area from 0 to 1024, a box 300 wide and the main dialog's centre at 950, x starts as
        // 800; 800 + 300 passes 1024, so it becomes 724.
        int x = m.x - aw / 2, y = m.y - ah / 2;
        x = x < area.left ? area.left : (x + aw > area.right ? area.right - aw : x);
        y = y < area.top ? area.top : (y + ah > area.bottom ? area.bottom - ah : y);
        EXPECT_EQ(a.left, x) << c.name;
        EXPECT_EQ(a.top, y) << c.name;
        plat::testing::PressKey(VK_ESCAPE);
        ASSERT_TRUE(program->Settle());
    }
}

TEST_F(ProgramTest, OpeningTheAboutBoxAgainStartsItsPicturesAgain)
{
    // Opens the box with its pictures held at their first frame, so the shot does not depend on
    // timing. The handle is returned with the shot because the caller has to check it with ASSERT,
    // which the lambda cannot use.
    auto firstShown = [&] {
        HWND about = OpenAbout(true);
        EXPECT_NE(about, nullptr);
        const auto shot = Shot(ScreenRectOf(GetDlgItem(about, IDC_TITLE_PICTURE)));
        return std::make_pair(about, shot);
    };
    auto [about, first] = firstShown();
    ASSERT_NE(about, nullptr);
    // Played on a few frames, then closed.
    for (DWORD thread : AnimationThreads()) NextFrame(thread);
    plat::testing::PressKey(VK_ESCAPE);
    ASSERT_TRUE(program->Settle());
    auto [again, second] = firstShown();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(second.pixels, first.pixels) << "the title picture starts from its first frame again";
}

// Resources taken away: each affects only what it is for, the program still ends with 0.
class MissingResourceTest : public ProgramTest {
protected:
    // Leaves out the start, unlike the base class: a test first changes `overrides` and then calls
    // Start itself. `banner` stays null in these tests, so they look the control up when they need
    // it.
    void SetUp() override
    {
        plat::shell::ClearRecordedLaunches();
        baseline = LiveCounts();
    }
    // Animation threads live now (each playing picture has one from StartAnimation on).
    static int Animations() { return plat::LiveObjectCount(ObjectKind::Thread); }

    // Opens the About box and closes it again; how many animations it started.
    int AboutAnimations()
    {
        // Counting threads before and during leaves the banner's animation out of the result,
        // whether it plays or not. A box with both pictures gives 2.
        const int before = Animations();
        plat::testing::PressKey(VK_RETURN);
        EXPECT_TRUE(program->Settle());
        EXPECT_NE(program->Window(kAboutCaption), nullptr);
        const int during = Animations();
        plat::testing::PressKey(VK_ESCAPE);
        EXPECT_TRUE(program->Settle());
        return during - before;
    }
    void End()
    {
        // No test steps the frames from here on, so the waits run out by themselves. The setting
        // stays on for later runs in the same test, which is why AboutAnimations counts threads
        // and not waits.
        waits.SetAutoExpire(true);
        plat::testing::PressKey(VK_ESCAPE);
        EXPECT_EQ(program->WaitForExit(), std::optional<int>(0));
    }
    // Destroyed before the members of the base class, but TearDown has already ended the program
    // by then, so the overrides last for the whole run.
    plat::testing::ResourceOverrides overrides;
};

// Templates like the program's, with one placeholder left out.
std::vector<std::uint8_t> Bytes(const std::vector<std::uint32_t>& words)
{
    // Copies the words as they lie in memory, four bytes each, so three words give 12 bytes. On a
    // little-endian machine the word 1 becomes 01 00 00 00.
    const auto* p = reinterpret_cast<const std::uint8_t*>(words.data());
    return std::vector<std::uint8_t>(p, p + words.size() * 4);
}

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Both buttons are kept because the helpers rely on them: Enter presses the default button IDOK to
// open the About box, and Esc stands for IDCANCEL in End. 0x0080 is the dialog template's class
// code for a button.
std::vector<std::uint8_t> MainWithoutBanner()
{
    fixture::DialogLayout layout;
    layout.cx = 191;
    layout.cy = 111;
    layout.caption = kMainCaption;
    layout.items = {{kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 39, 90, 50, 14, IDOK, 0x0080, "", "About", 0},
                  {kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 102, 90, 50, 14, IDCANCEL, 0x0080, "", "Exit", 0}};
    return Bytes(fixture::BuildDialogTemplate(layout));
}

// Has no IDC_CREDIT_PICTURE item, so only the title picture has a control to play in. 0x0082 is
// the class code for a static control.
std::vector<std::uint8_t> AboutWithoutCredit()
{
    fixture::DialogLayout layout;
    layout.cx = 234;
    layout.cy = 87;
    layout.caption = kAboutCaption;
    layout.items = {{kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 178, 7, 50, 14, IDOK, 0x0080, "", "OK", 0},
                  {kChild | SS_BLACKRECT, 0, 137, 11, 15, 13, IDC_TITLE_PICTURE, 0x0082, "", "", 0}};
    return Bytes(fixture::BuildDialogTemplate(layout));
}

TEST_F(MissingResourceTest, NoMainTemplate_NoDialogAndExitCodeZero)
{
    overrides.Remove(MAKEINTRESOURCEA(5), IDD_MAIN);  // RT_DIALOG
    // Started directly and not through Start, as there is no main window to look for.
    program.emplace();
    EXPECT_EQ(program->WaitForExit(), std::optional<int>(0));
}

TEST_F(MissingResourceTest, NoIcon_TheDialogHasNoIconAndWorks)
{
    overrides.Remove(MAKEINTRESOURCEA(14), IDI_APP);  // RT_GROUP_ICON
    Start();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(SendMessageA(main, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_EQ(AboutAnimations(), 2);
    End();
}

TEST_F(MissingResourceTest, NoCursor_TheCursorKeepsItsShapeOverTheBanner)
{
    overrides.Remove(MAKEINTRESOURCEA(12), IDC_LINK_CURSOR);  // RT_GROUP_CURSOR
    Start();
    ASSERT_NE(main, nullptr);
    const RECT r = ScreenRectOf(GetDlgItem(main, IDC_BANNER));
    plat::testing::MoveMouse(POINT{r.left - 4, r.top + 4});
    ASSERT_TRUE(program->Settle());
    // The shape just beside the banner is the reference. With the hand missing, moving onto the
    // banner must leave this very handle in place.
    const HCURSOR before = GetCursor();
    plat::testing::MoveMouse(POINT{r.left + 4, r.top + 4});
    ASSERT_TRUE(program->Settle());
    EXPECT_EQ(GetCursor(), before);
    End();
}

TEST_F(MissingResourceTest, NoBanner_NothingPlaysAndTheDialogWorks)
{
    overrides.Remove("GIF", IDR_BANNER_GIF);
    Start();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(program->Settle());
    // Compared with the count from before the start, so not even the banner's thread may have been
    // added.
    EXPECT_EQ(Animations(), baseline[5]) << "no animation thread";
    EXPECT_EQ(AboutAnimations(), 2);
    End();
}

TEST_F(MissingResourceTest, NoBannerControl_NoHandAndNoLink)
{
    const auto bytes = MainWithoutBanner();
    overrides.Replace(MAKEINTRESOURCEA(5), IDD_MAIN, bytes);
    Start();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(GetDlgItem(main, IDC_BANNER), nullptr);
    // The centre lies above both buttons, which begin at y = 90 in a template 111 units high, so
    // the click lands on bare dialog.
    const POINT centre = CentreOf(main);
    plat::testing::Click(centre);
    ASSERT_TRUE(program->Settle());
    EXPECT_TRUE(plat::shell::RecordedLaunches().empty());
    EXPECT_EQ(AboutAnimations(), 2);
    End();
}

TEST_F(MissingResourceTest, OneAboutPictureMissing_TheOtherStillPlays)
{
    struct Case {
        const char* name;
        std::function<void(plat::testing::ResourceOverrides&)> take;
    };
    const auto aboutBytes = AboutWithoutCredit();
    const Case cases[] = {
        {"title GIF", [](auto& o) { o.Remove("GIF", IDR_TITLE_GIF); }},
        {"credit GIF", [](auto& o) { o.Remove("GIF", IDR_CREDIT_GIF); }},
        {"credit control", [&](auto& o) { o.Replace(MAKEINTRESOURCEA(5), IDD_ABOUT, aboutBytes); }},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that what one case takes away is not still missing in the
        // next, and exactly one picture is lost each time.
        plat::testing::ResourceOverrides these;
        c.take(these);
        Start();
        ASSERT_NE(main, nullptr) << c.name;
        EXPECT_EQ(AboutAnimations(), 1) << c.name;
        End();
        // Ends this run while its overrides are still in force; they go out of scope only after
        // this line.
        program.reset();
    }
}

// Inherits the full SetUp, so the main dialog is already up when the parameter picks the way to
// close it. TearDown then checks the live objects after each of these ways.
class EndingTest : public ProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndingTest, EndsWithExitCodeZero)
{
    waits.SetAutoExpire(true);
    switch (GetParam()) {
    case 0: plat::testing::Click(CentreOf(GetDlgItem(main, IDCANCEL))); break;
    case 1: plat::testing::PressKey(VK_ESCAPE); break;
    case 2: {
        const RECT r = ScreenRectOf(main);
        plat::testing::Click(POINT{r.right - 3 - 2 - 8, r.top + 3 + 10});
        break;
    }
    case 3: plat::testing::RequestClose(main); break;
    // A value added to the list below without a case here fails at once instead of waiting for an
    // exit that nothing asked for.
    default: FAIL();
    }
    EXPECT_EQ(program->WaitForExit(), std::optional<int>(0));
}

// Exit, Esc, the close box and the window manager's close.
INSTANTIATE_TEST_SUITE_P(Ways, EndingTest, ::testing::Values(0, 1, 2, 3));

}  // namespace
