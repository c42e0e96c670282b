// The real ATLAnimoraDemo on a real X server (an Xvfb of the test's own), with no window
// manager and under a real one (openbox), driven by xdotool's XTEST input as a person drives
// it and watched through the server: where its dialogs appear and go when dragged or moved,
// what they show pixel for pixel, the pointer's shape, what a click opens, what it sends while
// minimised, and how the program ends.
//
// Every wait polls with a time-out and every child (the server, the manager, the program,
// xdotool) is killed at the end, so a hung program fails its test instead of hanging the run.
// Without Xvfb, xdotool or openbox the tests that need it skip, saying which is missing.
//
// With ANIMORA_SCREENSHOT_DIR set, the About box's test under the window manager writes
// main-dialog.png and about-box.png there (the README's pictures).
#include "app/DemoDialog.h"
#include "app/resource.h"
#include "platform/testing/SyntheticInput.h"
#include "platform/testing/WindowCapture.h"
#include "platform/user/model/IconObject.h"
#include "tests/e2e/ShownFrames.h"
#include "tests/e2e/XScreen.h"
#include "tools/support/ChildProcess.h"
#include "tools/support/PollUntil.h"
#include "tests/support/RecordingOpener.h"
#include "tools/support/RunCommand.h"
#include "tools/support/RunningProgram.h"
#include "tools/support/XvfbServer.h"
#include "tools/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using e2e::XWindow;
using plat::testing::PixelImage;

constexpr const char* kMainCaption = "ATL AnimoraDemo";
constexpr const char* kAboutCaption = "About ATLAnimoraDemo";
constexpr auto kShortWait = 5s;
constexpr int kScreenWidth = 1280;  // the test server's screen
constexpr int kScreenHeight = 1024;

RECT Offset(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Where the main dialog's parts lie within its window, as the program lays them out on the
// headless display: the layout does not depend on the display, so it tells where to look
// and where to click on the X server.
struct MainLayout {
    RECT window{};
    SIZE client{};
    RECT banner{};       // relative to the window's top-left corner
    RECT aboutButton{};  // the same
    RECT aboutPictures[2]{};  // the About box's two, relative to its top-left corner
    RECT aboutOk{};           // the About box's "OK", the same
    SIZE aboutSize{};
};

std::optional<MainLayout> HeadlessLayout()
{
    fixture::RunningProgram program;
    if (!program.Settle()) return std::nullopt;
    HWND main = program.Window(kMainCaption);
    if (!main) return std::nullopt;
    MainLayout layout;
    RECT banner{}, about{};
    GetWindowRect(main, &layout.window);
    RECT client{};
    GetClientRect(main, &client);
    layout.client = SIZE{client.right, client.bottom};
    GetWindowRect(GetDlgItem(main, IDC_BANNER), &banner);
    GetWindowRect(GetDlgItem(main, IDOK), &about);
    layout.banner = Offset(banner, -layout.window.left, -layout.window.top);
    layout.aboutButton = Offset(about, -layout.window.left, -layout.window.top);

    plat::testing::PressKey(VK_RETURN);
    if (!program.Settle()) return std::nullopt;
    HWND box = program.Window(kAboutCaption);
    if (!box) return std::nullopt;
    RECT boxRect{};
    GetWindowRect(box, &boxRect);
    layout.aboutSize = SIZE{Width(boxRect), Height(boxRect)};
    RECT ok{};
    GetWindowRect(GetDlgItem(box, IDOK), &ok);
    layout.aboutOk = Offset(ok, -boxRect.left, -boxRect.top);
    const int pictures[] = {IDC_CREDIT_PICTURE, IDC_TITLE_PICTURE};
    for (int i = 0; i < 2; ++i) {
        RECT r{};
        GetWindowRect(GetDlgItem(box, pictures[i]), &r);
        layout.aboutPictures[i] = Offset(r, -boxRect.left, -boxRect.top);
    }
    return layout;
}

// A cursor's image as the server should show it: the straight ARGB of USER's image,
// premultiplied as X cursors are.
e2e::PointerShape ShapeOf(HCURSOR cursor)
{
    e2e::PointerShape shape;
    auto image = plat::user::IconImageOf(cursor);
    if (!image) return shape;
    shape.width = image->width;
    shape.height = image->height;
    shape.hotSpot = image->hotSpot;
    for (std::uint32_t p : image->argb) {
        const std::uint32_t a = p >> 24;
        auto channel = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255 << shift; };
        shape.argb.push_back(a << 24 | channel(16) | channel(8) | channel(0));
    }
    return shape;
}

// A desktop cursor theme of the tests' own, so the tests know what the theme's arrow looks
// like: a 16 x 16 black wedge, hot spot (1, 1). It has no hand: the program's own shows.
constexpr const char* kThemeName = "animora-e2e";

e2e::PointerShape ThemeArrow()
{
    e2e::PointerShape shape;
    shape.width = shape.height = 16;
    shape.hotSpot = POINT{1, 1};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) shape.argb.push_back(x <= y ? 0xFF000000u : 0u);
    return shape;
}

bool WriteTheme(const std::string& folder) { return e2e::WriteCursorTheme(folder, kThemeName, "left_ptr", ThemeArrow()); }

// Where the placement rule puts a window of `size` centred on `owner`, on a screen with no
// panels (the whole screen is the work area).
POINT PlacedOn(const RECT& owner, SIZE size)
{
    LONG x = (owner.left + owner.right) / 2 - size.cx / 2;
    LONG y = (owner.top + owner.bottom) / 2 - size.cy / 2;
    if (x < 0) {
        x = 0;
    } else if (x + size.cx > kScreenWidth) {
        x = kScreenWidth - size.cx;
    }
    if (y < 0) {
        y = 0;
    } else if (y + size.cy > kScreenHeight) {
        y = kScreenHeight - size.cy;
    }
    return POINT{x, y};
}

// Equal in size, hot spot and every pixel that shows: the colour of a fully transparent
// pixel is nothing anyone sees, so only its alpha counts.
bool SameShape(const e2e::PointerShape& a, const e2e::PointerShape& b)
{
    if (a.width != b.width || a.height != b.height || a.hotSpot.x != b.hotSpot.x || a.hotSpot.y != b.hotSpot.y ||
        a.argb.size() != b.argb.size())
        return false;
    for (std::size_t i = 0; i < a.argb.size(); ++i)
        if (a.argb[i] != b.argb[i] && ((a.argb[i] | b.argb[i]) >> 24) != 0) return false;
    return true;
}

class ProgramOnXTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // This process renders the references on the headless display, whatever DISPLAY it has.
        ::setenv("ANIMORA_DISPLAY", "headless", 1);
        bannerFrames = new std::vector<PixelImage>(e2e::ShownFrames(IDR_BANNER_GIF));
        layout = new std::optional<MainLayout>(HeadlessLayout());
        scratch = new std::string(
            (std::filesystem::temp_directory_path() / ("animora-e2e-" + std::to_string(::getpid()))).string());
        themeWritten = WriteTheme(*scratch + "/icons");
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        std::filesystem::remove_all(*scratch, ignored);
        delete bannerFrames;
        delete layout;
        delete scratch;
    }

    // The tests that run under a window manager say so.
    virtual bool UnderAManager() const { return false; }

    void SetUp() override
    {
        if (!fixture::XvfbServer::Installed())
            GTEST_SKIP() << "end-to-end tests skipped: Xvfb is not installed (package xvfb, scripts/setup)";
        if (fixture::ChildProcess::FindOnPath("xdotool").empty())
            GTEST_SKIP() << "end-to-end tests skipped: xdotool is not installed (scripts/setup)";
        ASSERT_EQ(bannerFrames->size(), 38u) << "the banner's frames, rendered on the headless display";
        ASSERT_TRUE(layout->has_value()) << "the main dialog's layout, from the headless display";
        ASSERT_FALSE(opener.Folder().empty());
        ASSERT_TRUE(themeWritten) << "the tests' cursor theme was written";
        if (UnderAManager() && fixture::ChildProcess::FindOnPath("openbox").empty())
            GTEST_SKIP() << "window manager tests skipped: openbox is not installed (scripts/setup)";

        server = std::make_unique<fixture::XvfbServer>(ServerArguments());
        ASSERT_TRUE(server->Running()) << server->Why();
        screen = std::make_unique<e2e::XScreen>(server->Name());
        ASSERT_TRUE(screen->Connected());
        if (UnderAManager()) {
            // A home of its own: the manager reads its settings, and writes its session, there.
            manager = std::make_unique<fixture::ChildProcess>(
                fixture::ChildProcess::FindOnPath("openbox"), std::vector<std::string>{"--startup", "echo ready"},
                std::vector<std::string>{"DISPLAY=" + server->Name(), "HOME=" + *scratch,
                                         "XDG_CONFIG_HOME=" + *scratch + "/config"});
            // It runs its start-up command once it manages windows; a window mapped before may
            // wait unmanaged.
            ASSERT_TRUE(manager->WaitForLine("ready", 10000) && screen->ManagerRunning())
                << "openbox took over the screen; it said: " << manager->Errors();
        }
        stats = *scratch + "/stats-" + std::to_string(++runs) + ".txt";

        // An empty ANIMORA_DISPLAY counts as none (this process's own says headless): the
        // program finds its display as a user's would.
        program = std::make_unique<fixture::ChildProcess>(
            ANIMORA_DEMO_PROGRAM, std::vector<std::string>{},
            ProgramEnvironment());
        ASSERT_TRUE(program->Started()) << "the program started";

        main = WaitForWindow(kMainCaption);
        ASSERT_NE(main, 0u) << "the main dialog appeared on the X server; the program said: " << program->Errors();
        mainRect = *screen->Rect(main);
    }

    // What the test's server is given beside the usual.
    virtual std::vector<std::string> ServerArguments() const { return {}; }
    virtual std::vector<std::string> ProgramEnvironment() const
    {
        return {"ANIMORA_DISPLAY=",
                "ANIMORA_DPI=",
                "DISPLAY=" + server->Name(),
                "PATH=" + opener.PathWithOpenerFirst(),
                "XCURSOR_PATH=" + *scratch + "/icons",
                std::string("XCURSOR_THEME=") + kThemeName,
                "XCURSOR_SIZE=16",
                "ANIMORA_X11_STATS=" + stats};
    }

    void TearDown() override
    {
        program.reset();
        manager.reset();
        screen.reset();
        server.reset();
    }

    // The one mapped window with this title, polled for a few seconds; 0 for none.
    XWindow WaitForWindow(const std::string& title)
    {
        XWindow found = 0;
        fixture::PollUntil(
            [&] {
                auto windows = screen->WindowsNamed(title);
                found = windows.size() == 1 ? windows[0] : 0;
                return found != 0;
            },
            kShortWait);
        return found;
    }

    bool Xdotool(const std::vector<std::string>& args)
    {
        return fixture::RunCommand("xdotool", args, {"DISPLAY=" + server->Name()}) == 0;
    }
    // The program's exit code once it has ended; nothing while it runs after `timeout`.
    std::optional<int> ProgramExit(std::chrono::milliseconds timeout)
    {
        if (!exitCode) exitCode = program->Wait(static_cast<int>(timeout.count()));
        return exitCode;
    }
    bool ProgramRunning() { return !ProgramExit(0ms); }
    // Moves the pointer and waits until the server has it there. (xdotool's own --sync waits
    // for a motion that never comes when the pointer is there already.)
    bool MoveTo(POINT p)
    {
        return Xdotool({"mousemove", std::to_string(p.x), std::to_string(p.y)}) &&
               fixture::PollUntil(
                   [&] {
                       auto at = screen->Pointer();
                       return at && at->x == p.x && at->y == p.y;
                   },
                   kShortWait, 5ms);
    }
    bool ClickAt(POINT p) { return MoveTo(p) && Xdotool({"click", "1"}); }
    // Presses the left button at `from`, moves the pointer to `to` in a few steps and lets go.
    bool Drag(POINT from, POINT to)
    {
        if (!MoveTo(from) || !Xdotool({"mousedown", "1"})) return false;
        std::this_thread::sleep_for(300ms);  // the press reaches the program, which starts the move
        constexpr int kSteps = 4;
        for (int step = 1; step <= kSteps; ++step) {
            const POINT at{from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps};
            if (!MoveTo(at)) return false;
            std::this_thread::sleep_for(50ms);
        }
        std::this_thread::sleep_for(200ms);
        return Xdotool({"mouseup", "1"});
    }
    // Polls until the window's top-left corner is at `topLeft`; where it is otherwise.
    std::optional<RECT> WaitForPlace(XWindow window, POINT topLeft)
    {
        std::optional<RECT> at;
        fixture::PollUntil(
            [&] {
                at = screen->Rect(window);
                return at && at->left == topLeft.x && at->top == topLeft.y;
            },
            kShortWait);
        return at;
    }
    // A figure of the program's stats file, as it was last written (as a window of its was
    // hidden from view or shown again): "bytes_sent", "shown_changes".
    std::optional<long long> Stat(const std::string& wanted)
    {
        std::ifstream in(stats);
        std::string name;
        long long value = 0;
        while (in >> name >> value)
            if (name == wanted) return value;
        return std::nullopt;
    }
    bool Key(const std::string& name) { return Xdotool({"key", name}); }

    RECT BannerOnScreen() const { return Offset((*layout)->banner, mainRect.left, mainRect.top); }

    // Polls until the cursor is `expected`; the last shape seen otherwise.
    std::optional<e2e::PointerShape> WaitForCursor(const e2e::PointerShape& expected)
    {
        std::optional<e2e::PointerShape> seen;
        fixture::PollUntil(
            [&] {
                seen = screen->PointerCursor();
                return seen && SameShape(*seen, expected);
            },
            kShortWait);
        return seen;
    }

    // Polls until the area shows something other than `before`.
    std::optional<PixelImage> WaitForChange(const RECT& area, const PixelImage& before)
    {
        std::optional<PixelImage> now;
        fixture::PollUntil(
            [&] {
                now = screen->Grab(area);
                return now && now->pixels != before.pixels;
            },
            kShortWait, 20ms);
        return now;
    }

    void WriteScreenshot(const char* name, const RECT& around)
    {
        const char* folder = std::getenv("ANIMORA_SCREENSHOT_DIR");
        if (!folder || !*folder) return;
        // What a person sees once the dialogs have settled (captions repainted, pictures a few
        // frames on), not the first paint after the change.
        std::this_thread::sleep_for(1s);
        constexpr int kMargin = 16;
        const RECT area{std::max<LONG>(0, around.left - kMargin), std::max<LONG>(0, around.top - kMargin),
                        std::min<LONG>(kScreenWidth, around.right + kMargin),
                        std::min<LONG>(kScreenHeight, around.bottom + kMargin)};
        auto shot = screen->Grab(area);
        ASSERT_TRUE(shot);
        const std::string path = std::string(folder) + "/" + name;
        ASSERT_TRUE(WritePng(path, shot->width, shot->height, shot->pixels)) << path;
        std::printf("wrote %s\n", path.c_str());
    }

    void ExpectAboutBoxOverADeafMainDialog();

    // The About box opens centred on the main dialog where it now is, and a click on its "OK"
    // closes it (the click lands on what is under it).
    void ExpectAboutBoxCentredOnTheMainDialog()
    {
        const auto now = screen->Rect(main);
        ASSERT_TRUE(now);
        ASSERT_TRUE(MoveTo({4, 4}));
        ASSERT_TRUE(Key("Return"));
        const XWindow about = WaitForWindow(kAboutCaption);
        ASSERT_NE(about, 0u) << "Enter opened the About box";
        const POINT expected = PlacedOn(*now, (*layout)->aboutSize);
        const auto aboutRect = WaitForPlace(about, expected);
        ASSERT_TRUE(aboutRect);
        EXPECT_EQ(aboutRect->left, expected.x) << "centred on the main dialog where it is";
        EXPECT_EQ(aboutRect->top, expected.y);
        const RECT ok = Offset((*layout)->aboutOk, aboutRect->left, aboutRect->top);
        ASSERT_TRUE(ClickAt({(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2}));
        EXPECT_TRUE(fixture::PollUntil([&] { return screen->WindowsNamed(kAboutCaption).empty(); }, kShortWait))
            << "a click on its OK closed it; the program said: " << program->Errors();
    }

    // A drag of the caption moves the dialog with the pointer.
    void ExpectACaptionDragToMoveTheMainDialog()
    {
        const POINT grip{mainRect.left + 60, mainRect.top + 10};
        const POINT by{-300, -200};
        ASSERT_TRUE(Drag(grip, {grip.x + by.x, grip.y + by.y}));
        const auto moved = WaitForPlace(main, {mainRect.left + by.x, mainRect.top + by.y});
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->left, mainRect.left + by.x) << "the caption drag moved the dialog";
        EXPECT_EQ(moved->top, mainRect.top + by.y);
        ExpectAboutBoxCentredOnTheMainDialog();
    }

    // Another client destroys the About box, then the main dialog.
    void ExpectDestroyedDialogsToEndAsTheirCloseWould()
    {
        ASSERT_TRUE(MoveTo({4, 4}));
        ASSERT_TRUE(Key("Return"));
        XWindow about = WaitForWindow(kAboutCaption);
        ASSERT_NE(about, 0u);
        ASSERT_TRUE(screen->Destroy(about));
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(ProgramRunning()) << "the About box's loss does not end the program";
        // The About box is closed, not left invisible: Enter reaches the main dialog again.
        ASSERT_TRUE(Key("Return"));
        about = WaitForWindow(kAboutCaption);
        ASSERT_NE(about, 0u) << "Enter opened a new About box";
        ASSERT_TRUE(Key("Escape"));
        ASSERT_TRUE(fixture::PollUntil([&] { return screen->WindowsNamed(kAboutCaption).empty(); }, kShortWait));

        ASSERT_TRUE(screen->Destroy(main));
        const auto status = ProgramExit(kShortWait);
        ASSERT_TRUE(status) << "the main dialog's loss ended the program";
        EXPECT_EQ(*status, 0) << program->Errors();
    }

    // Another client destroys the main dialog while the About box is open: the About box
    // goes with the dialog it belongs to, and the program ends with 0 at once.
    void ExpectTheLostMainDialogToTakeTheAboutBoxAlong()
    {
        ASSERT_TRUE(MoveTo({4, 4}));
        ASSERT_TRUE(Key("Return"));
        ASSERT_NE(WaitForWindow(kAboutCaption), 0u);
        ASSERT_TRUE(screen->Destroy(main));
        const auto status = ProgramExit(kShortWait);
        ASSERT_TRUE(status) << "the main dialog's loss ended the program with the About box open";
        EXPECT_EQ(*status, 0) << program->Errors();
    }

    static std::vector<PixelImage>* bannerFrames;
    static std::optional<MainLayout>* layout;
    static std::string* scratch;
    static bool themeWritten;
    static inline int runs = 0;

    fixture::RecordingOpener opener;
    std::unique_ptr<fixture::XvfbServer> server;
    std::unique_ptr<fixture::ChildProcess> manager;
    std::string stats;
    std::unique_ptr<e2e::XScreen> screen;
    std::unique_ptr<fixture::ChildProcess> program;
    std::optional<int> exitCode;
    XWindow main = 0;
    RECT mainRect{};
};

std::vector<PixelImage>* ProgramOnXTest::bannerFrames = nullptr;
std::optional<MainLayout>* ProgramOnXTest::layout = nullptr;
std::string* ProgramOnXTest::scratch = nullptr;
bool ProgramOnXTest::themeWritten = false;

class ProgramUnderAWindowManagerTest : public ProgramOnXTest {
protected:
    bool UnderAManager() const override { return true; }
};

TEST_F(ProgramOnXTest, TheMainDialogOpensCentredWithItsBannerPlayingFrameForFrame)
{
    EXPECT_EQ(Width(mainRect), Width((*layout)->window));
    EXPECT_EQ(Height(mainRect), Height((*layout)->window));
    // No window manager here: the work area is the whole screen.
    EXPECT_EQ(mainRect.left, kScreenWidth / 2 - Width(mainRect) / 2);
    EXPECT_EQ(mainRect.top, kScreenHeight / 2 - Height(mainRect) / 2);

    // The window may be mapped a moment before its first paint reaches the server.
    const RECT banner = BannerOnScreen();
    int shown = -1;
    ASSERT_TRUE(fixture::PollUntil(
        [&] {
            auto shot = screen->Grab(banner);
            shown = shot ? e2e::FrameIndexOf(*bannerFrames, *shot) : -1;
            return shown >= 0;
        },
        kShortWait))
        << "the banner shows one of its frames exactly";

    // Then every look at it, some 150 ms apart, finds one of its frames, and not always the same.
    std::vector<int> seen{shown};
    for (int look = 0; look < 6; ++look) {
        std::this_thread::sleep_for(150ms);
        auto shot = screen->Grab(banner);
        ASSERT_TRUE(shot);
        const int index = e2e::FrameIndexOf(*bannerFrames, *shot);
        EXPECT_GE(index, 0) << "look " << look << " shows one of the banner's frames exactly";
        seen.push_back(index);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_GE(std::unique(seen.begin(), seen.end()) - seen.begin(), 3) << "the banner plays";
}

TEST_F(ProgramOnXTest, TheBannerIsALinkWithAHand)
{
    const HCURSOR hand = LoadCursorA(reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr)),
                                     MAKEINTRESOURCEA(IDC_LINK_CURSOR));
    ASSERT_NE(hand, nullptr);
    const e2e::PointerShape handShape = ShapeOf(hand);
    ASSERT_EQ(handShape.hotSpot.x, 12);
    ASSERT_EQ(handShape.hotSpot.y, 1);
    // The standard arrow comes from the desktop's cursor theme; the program's own hand as drawn.
    const e2e::PointerShape arrowShape = ThemeArrow();

    const RECT banner = BannerOnScreen();
    const POINT over{banner.left + Width(banner) / 2, banner.top + Height(banner) / 2};
    const POINT beside{banner.left - 4, banner.top + Height(banner) / 2};
    struct Case {
        const char* where;
        POINT at;
        const e2e::PointerShape& shape;
    };
    const Case cases[] = {
        {"over the banner: the hand", over, handShape},
        {"beside it, on the dialog: the theme's arrow", beside, arrowShape},
        {"the banner's last pixel: the hand", {banner.right - 1, banner.bottom - 1}, handShape},
        {"just right of it: the arrow", {banner.right, banner.bottom - 1}, arrowShape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_TRUE(MoveTo(c.at));
        auto seen = WaitForCursor(c.shape);
        ASSERT_TRUE(seen) << "the server reports the cursor";
        EXPECT_TRUE(SameShape(*seen, c.shape)) << "a " << seen->width << "x" << seen->height << " cursor, hot spot ("
                                               << seen->hotSpot.x << ", " << seen->hotSpot.y << ")";
    }

    ASSERT_TRUE(ClickAt(beside));
    ASSERT_TRUE(ClickAt(over));
    ASSERT_TRUE(opener.WaitForRuns(1)) << "the click started xdg-open";
    std::this_thread::sleep_for(200ms);  // time for a second run, if a click wrongly made one
    const auto runs = opener.Runs();
    ASSERT_EQ(runs.size(), 1u) << "only the click on the banner opens the link";
    EXPECT_EQ(runs[0], std::vector<std::string>{CDemoDialog::linkAddress});
    EXPECT_TRUE(ProgramRunning()) << "the dialog does not wait for the browser";
    EXPECT_EQ(screen->WindowsNamed(kMainCaption).size(), 1u);
}

TEST_F(ProgramOnXTest, ACaptionDragMovesTheDialogAndTheAboutBoxFollows) { ExpectACaptionDragToMoveTheMainDialog(); }

TEST_F(ProgramUnderAWindowManagerTest, ACaptionDragMovesTheDialogAndTheAboutBoxFollows)
{
    ExpectACaptionDragToMoveTheMainDialog();
}

TEST_F(ProgramOnXTest, DestroyedFromOutsideEachDialogEndsAsItsCloseWould)
{
    ExpectDestroyedDialogsToEndAsTheirCloseWould();
}

TEST_F(ProgramUnderAWindowManagerTest, DestroyedFromOutsideEachDialogEndsAsItsCloseWould)
{
    ExpectDestroyedDialogsToEndAsTheirCloseWould();
}

TEST_F(ProgramOnXTest, DestroyedFromOutsideTheMainDialogTakesTheOpenAboutBoxAlong)
{
    ExpectTheLostMainDialogToTakeTheAboutBoxAlong();
}

TEST_F(ProgramUnderAWindowManagerTest, DestroyedFromOutsideTheMainDialogTakesTheOpenAboutBoxAlong)
{
    ExpectTheLostMainDialogToTakeTheAboutBoxAlong();
}

TEST_F(ProgramUnderAWindowManagerTest, TheManagersMovesAreWhereTheProgramThinksItsWindowsAre)
{
    ASSERT_TRUE(screen->AskManagerToMove(main, {100, 100}));
    ASSERT_TRUE(WaitForPlace(main, {100, 100}));
    ExpectAboutBoxCentredOnTheMainDialog();

    // The About box moved off the main dialog: a click where its "OK" was lands on the main
    // dialog, which is disabled, and the About box stays.
    ASSERT_TRUE(MoveTo({4, 4}));
    ASSERT_TRUE(Key("Return"));
    const XWindow about = WaitForWindow(kAboutCaption);
    ASSERT_NE(about, 0u);
    const auto opened = screen->Rect(about);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(screen->AskManagerToMove(about, {opened->left, opened->top + 300}));
    ASSERT_TRUE(WaitForPlace(about, {opened->left, opened->top + 300}));
    const RECT ok = Offset((*layout)->aboutOk, opened->left, opened->top);
    ASSERT_TRUE(ClickAt({(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2}));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(screen->WindowsNamed(kAboutCaption).size(), 1u) << "the click on the disabled main dialog did nothing";
    const RECT movedOk = Offset((*layout)->aboutOk, opened->left, opened->top + 300);
    ASSERT_TRUE(ClickAt({(movedOk.left + movedOk.right) / 2, (movedOk.top + movedOk.bottom) / 2}));
    EXPECT_TRUE(fixture::PollUntil([&] { return screen->WindowsNamed(kAboutCaption).empty(); }, kShortWait))
        << "a click on \"OK\" where it now is closed the About box";
}

TEST_F(ProgramUnderAWindowManagerTest, MinimisedItSendsNothingAndComesBackWhole)
{
    std::this_thread::sleep_for(500ms);  // painted and playing
    const RECT top{mainRect.left, mainRect.top, mainRect.right, mainRect.top + 30};  // frame and caption
    const auto frameBefore = screen->Grab(top);
    ASSERT_TRUE(frameBefore);

    const auto shown = Stat("shown_changes");
    ASSERT_TRUE(shown) << "the program noted its window shown";
    ASSERT_TRUE(screen->Minimise(main));
    ASSERT_TRUE(fixture::PollUntil([&] { return !screen->Viewable(main); }, kShortWait)) << "minimised";
    std::optional<long long> changes;
    ASSERT_TRUE(fixture::PollUntil([&] { return (changes = Stat("shown_changes")) > shown; }, kShortWait))
        << "the program noted its window hidden";
    const long long hiddenAt = *Stat("bytes_sent");
    std::this_thread::sleep_for(3s);  // some thirty frames of the banner
    ASSERT_TRUE(screen->Restore(main));
    ASSERT_TRUE(fixture::PollUntil([&] { return screen->Viewable(main); }, kShortWait)) << "restored";
    ASSERT_TRUE(fixture::PollUntil([&] { return Stat("shown_changes") > changes; }, kShortWait))
        << "the program noted its window shown again";
    EXPECT_EQ(*Stat("bytes_sent") - hiddenAt, 0) << "bytes sent while minimised";

    const RECT banner = BannerOnScreen();
    EXPECT_TRUE(fixture::PollUntil(
        [&] {
            auto shot = screen->Grab(banner);
            return shot && e2e::FrameIndexOf(*bannerFrames, *shot) >= 0;
        },
        kShortWait))
        << "the banner shows one of its frames again";
    // Active again once the manager gives it the keyboard back.
    std::optional<PixelImage> frameAfter;
    EXPECT_TRUE(fixture::PollUntil(
        [&] {
            frameAfter = screen->Grab(top);
            return frameAfter && frameAfter->pixels == frameBefore->pixels;
        },
        kShortWait))
        << "the frame and caption as they were";
}

TEST_F(ProgramUnderAWindowManagerTest, EnterOpensTheAboutBoxOverADeafMainDialogAndEscClosesIt)
{
    ExpectAboutBoxOverADeafMainDialog();
}

TEST_F(ProgramOnXTest, EnterOpensTheAboutBoxOverADeafMainDialogAndEscClosesIt) { ExpectAboutBoxOverADeafMainDialog(); }

void ProgramOnXTest::ExpectAboutBoxOverADeafMainDialog()
{
    std::this_thread::sleep_for(400ms);  // some frames into the banner's loop
    if (UnderAManager()) WriteScreenshot("main-dialog.png", mainRect);

    // The pointer is kept off both dialogs: the keys must reach the one that has the focus.
    ASSERT_TRUE(MoveTo({4, 4}));
    ASSERT_TRUE(Key("Return"));
    const XWindow about = WaitForWindow(kAboutCaption);
    ASSERT_NE(about, 0u) << "Enter opened the About box";
    EXPECT_EQ(screen->TransientFor(about), main) << "the About box belongs to the main dialog";
    const RECT aboutRect = *screen->Rect(about);
    EXPECT_EQ((aboutRect.left + aboutRect.right) / 2, (mainRect.left + mainRect.right) / 2)
        << "centred on the main dialog";

    for (const RECT& inBox : (*layout)->aboutPictures) {
        const RECT picture = Offset(inBox, aboutRect.left, aboutRect.top);
        auto first = screen->Grab(picture);
        ASSERT_TRUE(first);
        auto later = WaitForChange(picture, *first);
        ASSERT_TRUE(later);
        EXPECT_NE(later->pixels, first->pixels) << "each of its pictures plays";
    }
    RECT both{std::min(mainRect.left, aboutRect.left), std::min(mainRect.top, aboutRect.top),
              std::max(mainRect.right, aboutRect.right), std::max(mainRect.bottom, aboutRect.bottom)};
    if (UnderAManager()) WriteScreenshot("about-box.png", both);

    // The parts of the main dialog that a click would act on, where the About box leaves
    // them in view: the "About" button and the banner.
    const RECT button = Offset((*layout)->aboutButton, mainRect.left, mainRect.top);
    std::vector<POINT> targets;
    for (int y = button.top; y < button.bottom; ++y)
        if (POINT p{(button.left + button.right) / 2, y}; !Inside(aboutRect, p)) {
            targets.push_back(p);
            break;
        }
    const RECT banner = BannerOnScreen();
    for (POINT p : {POINT{banner.left + 1, banner.top + 1}, POINT{banner.right - 2, banner.bottom - 2}})
        if (!Inside(aboutRect, p)) targets.push_back(p);
    for (POINT p : targets) ASSERT_TRUE(ClickAt(p));
    std::this_thread::sleep_for(300ms);  // time for a wrong second box or launch to show
    EXPECT_EQ(screen->WindowsNamed(kAboutCaption).size(), 1u) << "no second About box";
    EXPECT_TRUE(opener.Runs().empty()) << "no link opened from under the About box";
    if (targets.empty()) std::printf("note: the About box covers the main dialog's button and banner here\n");

    ASSERT_TRUE(MoveTo({4, 4}));
    ASSERT_TRUE(Key("Escape"));
    EXPECT_TRUE(fixture::PollUntil([&] { return screen->WindowsNamed(kAboutCaption).empty(); }, kShortWait))
        << "Esc closed the About box";
    EXPECT_EQ(screen->WindowsNamed(kMainCaption).size(), 1u) << "the main dialog stays";
    EXPECT_TRUE(ProgramRunning());
}

TEST_F(ProgramOnXTest, TheWindowManagersCloseEndsTheProgramWithExitCodeZero)
{
    ASSERT_TRUE(screen->SendDeleteWindow(main));
    const auto status = ProgramExit(kShortWait);
    ASSERT_TRUE(status) << "the program ended";
    EXPECT_EQ(*status, 0) << program->Errors();
}

TEST_F(ProgramOnXTest, ALostConnectionEndsTheProgramWithAMessage)
{
    screen.reset();  // this test's own connection would go down with the server too
    server.reset();  // asked to end, the server closes every connection
    const auto status = ProgramExit(kShortWait);
    ASSERT_TRUE(status) << "the program ended instead of hanging";
    const std::string said = program->Errors();
    EXPECT_NE(*status, 0);
    EXPECT_NE(said.find("X server"), std::string::npos) << "exit status " << *status << "; it said why: " << said;
}

TEST_F(ProgramOnXTest, ADoubleClickOnTheBannerOpensTheLinkOnce)
{
    const RECT banner = BannerOnScreen();
    ASSERT_TRUE(MoveTo({banner.left + 30, banner.top + 30}));
    ASSERT_TRUE(Xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
    ASSERT_TRUE(opener.WaitForRuns(1)) << "the first press opened the link";
    std::this_thread::sleep_for(300ms);  // time for a second run, if the second press wrongly made one
    EXPECT_EQ(opener.Runs().size(), 1u);
}

TEST_F(ProgramOnXTest, AltF4EndsTheProgramWithExitCodeZero)
{
    ASSERT_TRUE(MoveTo({4, 4}));
    ASSERT_TRUE(Key("alt+F4"));
    const auto status = ProgramExit(kShortWait);
    ASSERT_TRUE(status) << "Alt+F4 ended the program";
    EXPECT_EQ(*status, 0) << program->Errors();
}

TEST_F(ProgramOnXTest, APressedButtonDraggedOffRisesAndReleasedThereDoesNothing)
{
    const RECT button = Offset((*layout)->aboutButton, mainRect.left, mainRect.top);
    const POINT on{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    const POINT off{button.left - 10, button.bottom + 4};  // on the dialog, beside the button
    ASSERT_TRUE(MoveTo(on));
    // The button as it stands once the dialog's first paints are done.
    std::optional<PixelImage> up;
    ASSERT_TRUE(fixture::PollUntil(
        [&] {
            auto before = screen->Grab(button);
            std::this_thread::sleep_for(150ms);
            up = screen->Grab(button);
            return before && up && before->pixels == up->pixels;
        },
        kShortWait));
    ASSERT_TRUE(Xdotool({"mousedown", "1"}));
    auto pressed = WaitForChange(button, *up);
    ASSERT_TRUE(pressed);
    ASSERT_NE(pressed->pixels, up->pixels) << "drawn pressed";
    ASSERT_TRUE(MoveTo(off));
    EXPECT_TRUE(fixture::PollUntil([&] { return screen->Grab(button)->pixels == up->pixels; }, kShortWait))
        << "drawn up again with the pointer off it";
    ASSERT_TRUE(MoveTo(on));
    EXPECT_TRUE(fixture::PollUntil([&] { return screen->Grab(button)->pixels == pressed->pixels; }, kShortWait))
        << "and pressed again over it";
    ASSERT_TRUE(MoveTo(off));
    ASSERT_TRUE(Xdotool({"mouseup", "1"}));
    std::this_thread::sleep_for(300ms);  // time for an About box, if the release wrongly clicked
    EXPECT_TRUE(screen->WindowsNamed(kAboutCaption).empty()) << "released off the button: no click";
    EXPECT_TRUE(fixture::PollUntil([&] { return screen->Grab(button)->pixels == up->pixels; }, kShortWait));
}

// A 16-bit screen shows the program in its colours, as exactly as its bits allow.
class ProgramOnA16BitScreenTest : public ProgramOnXTest {
protected:
    std::vector<std::string> ServerArguments() const override { return {"-screen", "0", "1280x1024x16"}; }
};

TEST_F(ProgramOnA16BitScreenTest, TheBannerShowsItsFramesInTheScreensColours)
{
    std::vector<PixelImage> frames = *bannerFrames;
    for (PixelImage& frame : frames)
        for (std::uint32_t& p : frame.pixels) p &= 0xF8FCF8;  // 5, 6 and 5 bits of red, green and blue
    const RECT banner = BannerOnScreen();
    int shown = -1;
    EXPECT_TRUE(fixture::PollUntil(
        [&] {
            auto shot = screen->Grab(banner);
            shown = shot ? e2e::FrameIndexOf(frames, *shot) : -1;
            return shown >= 0;
        },
        kShortWait))
        << "the banner shows one of its frames";
    // The dialog's face beside the banner.
    auto face = screen->Grab(RECT{banner.left - 3, banner.top, banner.left - 2, banner.top + 1});
    ASSERT_TRUE(face);
    EXPECT_EQ(face->pixels[0], GetSysColor(COLOR_3DFACE) & 0xF8FCF8);
}

// On a screen of 192 DPI the dialogs are twice their size at 96, their text set at twice the
// pixels, and so is the frame: the caption, the frame's sides and the close box. The 96-DPI
// sizes are the headless display's.
class ProgramAt192DpiTest : public ProgramOnXTest {
protected:
    std::vector<std::string> ServerArguments() const override { return {"-dpi", "192"}; }
};

TEST_F(ProgramAt192DpiTest, TheMainDialogAndItsFrameAreTwiceTheirSize)
{
    const MainLayout& at96 = **layout;
    const SIZE frame96{Width(at96.window) - at96.client.cx, Height(at96.window) - at96.client.cy};
    const int side96 = frame96.cx / 2;  // each side of the frame; the caption is the rest of the top
    const int caption96 = frame96.cy - frame96.cx;
    // The window is the client area, within a pixel of twice its size (each dialog unit
    // rounds on its own), with twice the frame around it.
    EXPECT_NEAR(Width(mainRect), 2 * at96.client.cx + 2 * frame96.cx, 1);
    EXPECT_NEAR(Height(mainRect), 2 * at96.client.cy + 2 * frame96.cy, 1);

    // Seen from outside: down a column of the caption clear of its text and close box, the
    // frame's side, then the caption bar, then the client area.
    const LONG column = mainRect.left + Width(mainRect) * 3 / 4;
    std::optional<PixelImage> strip;
    COLORREF bar = 0;
    int barTop = -1, barRows = 0;
    EXPECT_TRUE(fixture::PollUntil(
        [&] {
            strip = screen->Grab(RECT{column, mainRect.top, column + 1, mainRect.top + 4 * (side96 + caption96)});
            if (!strip) return false;
            bar = strip->pixels[2 * side96 + caption96];  // the middle of the caption at twice the size
            barTop = -1, barRows = 0;
            for (int y = 0; y < strip->height; ++y)
                if (strip->pixels[y] == bar) {
                    if (barTop < 0) barTop = y;
                    ++barRows;
                } else if (barTop >= 0) {
                    break;
                }
            return barTop == 2 * side96 && barRows == 2 * caption96;
        },
        kShortWait))
        << "the caption bar starts " << barTop << " pixels down and is " << barRows << " high";

    // The banner keeps its picture's pixels, and its corner lies within a pixel of twice as
    // far into the window, frame and all.
    const RECT banner96 = at96.banner;
    const POINT corner{mainRect.left + 2 * banner96.left, mainRect.top + 2 * banner96.top};
    bool found = false;
    fixture::PollUntil(
        [&] {
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const RECT at{corner.x + dx, corner.y + dy, corner.x + dx + Width(banner96),
                                  corner.y + dy + Height(banner96)};
                    auto shot = screen->Grab(at);
                    found = shot && e2e::FrameIndexOf(*bannerFrames, *shot) >= 0;
                }
            return found;
        },
        kShortWait);
    EXPECT_TRUE(found) << "the banner shows its frames at their own size";
}

// The screen as the program ended, kept for scripts/demo: the main dialog as it last showed,
// not the About box closed before it.
class ProgramKeepingItsLastScreenTest : public ProgramOnXTest {
protected:
    std::vector<std::string> ProgramEnvironment() const override
    {
        auto environment = ProgramOnXTest::ProgramEnvironment();
        environment.push_back("ANIMORA_X11_LAST_SCREEN=" + Path());
        return environment;
    }
    std::string Path() const { return opener.Scratch() + "/last-screen.ppm"; }
};

TEST_F(ProgramKeepingItsLastScreenTest, ItIsTheScreenTheMomentTheLastWindowWent)
{
    ASSERT_TRUE(MoveTo({4, 4}));
    ASSERT_TRUE(Key("Return"));
    const XWindow about = WaitForWindow(kAboutCaption);
    ASSERT_NE(about, 0u);
    const RECT aboutRect = *screen->Rect(about);
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(fixture::PollUntil([&] { return screen->WindowsNamed(kAboutCaption).empty(); }, kShortWait));
    // As a person would, the second Esc waits until the main dialog has the keyboard back and
    // its caption has settled (repainted active); a key sent before would go nowhere.
    ASSERT_TRUE(fixture::PollUntil([&] { return screen->KeyboardFocus() == main; }, kShortWait))
        << "the main dialog has the keyboard again";
    const RECT caption{mainRect.left, mainRect.top, mainRect.right, mainRect.top + 12};
    std::optional<PixelImage> captionBefore;
    ASSERT_TRUE(fixture::PollUntil(
        [&] {
            auto earlier = screen->Grab(caption);
            std::this_thread::sleep_for(150ms);
            captionBefore = screen->Grab(caption);
            return earlier && captionBefore && earlier->pixels == captionBefore->pixels;
        },
        kShortWait))
        << "the caption settles";
    ASSERT_TRUE(Key("Escape"));
    ASSERT_EQ(ProgramExit(kShortWait), 0);

    std::FILE* file = std::fopen(Path().c_str(), "rb");
    ASSERT_TRUE(file) << Path();
    int width = 0, height = 0, top = 0;
    ASSERT_EQ(std::fscanf(file, "P6 %d %d %d", &width, &height, &top), 3);
    std::fgetc(file);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    const std::size_t read = std::fread(rgb.data(), 1, rgb.size(), file);
    std::fclose(file);
    ASSERT_EQ(read, rgb.size());
    ASSERT_EQ(width, kScreenWidth);
    const auto at = [&](POINT p) {
        const unsigned char* c = &rgb[(static_cast<std::size_t>(p.y) * width + p.x) * 3];
        return static_cast<COLORREF>(RGB(c[0], c[1], c[2]));
    };
    PixelImage kept{Width(caption), Height(caption), {}};
    for (int y = caption.top; y < caption.bottom; ++y)
        for (int x = caption.left; x < caption.right; ++x) kept.pixels.push_back(at({x, y}));
    EXPECT_EQ(kept.pixels, captionBefore->pixels) << "the main dialog as it last showed";
    // Where the About box stood beside the main dialog, the desktop.
    const POINT beside{aboutRect.left + 2, (aboutRect.top + aboutRect.bottom) / 2};
    ASSERT_FALSE(Inside(mainRect, beside));
    auto desktop = screen->Grab(RECT{beside.x, beside.y, beside.x + 1, beside.y + 1});
    ASSERT_TRUE(desktop);
    EXPECT_EQ(at(beside), desktop->pixels[0]) << "no About box";
}

// Where the program cannot have a display it says so in one line and ends with status 1, at
// once, as X programs do: it never runs unseen.
TEST(ProgramWithoutADisplay, SaysWhyInOneLineAndEndsWithStatusOne)
{
    if (!fixture::XvfbServer::Installed())
        GTEST_SKIP() << "end-to-end tests skipped: Xvfb is not installed (package xvfb, scripts/setup)";
    fixture::XvfbServer eightBit({"-screen", "0", "640x480x8"});
    ASSERT_TRUE(eightBit.Running()) << eightBit.Why();
    // A server that wants a cookie the program does not have: one entry for any display
    // (family 0xFFFF, no address, no number) with a cookie of MIT-MAGIC-COOKIE-1.
    char authority[] = "/tmp/animora-e2e-authority-XXXXXX";
    const int fd = mkstemp(authority);
    ASSERT_GE(fd, 0);
    std::string entry = {'\xFF', '\xFF', 0, 0, 0, 0, 0, 18};
    entry += "MIT-MAGIC-COOKIE-1";
    entry += {0, 16};
    entry += std::string(16, '\x5A');
    ASSERT_EQ(write(fd, entry.data(), entry.size()), static_cast<ssize_t>(entry.size()));
    close(fd);
    // The server reads the file again whenever it resets, so it stays until the test ends.
    struct Remove {
        const char* path;
        ~Remove() { unlink(path); }
    } const remove{authority};
    fixture::XvfbServer locked({"-auth", authority});
    ASSERT_TRUE(locked.Running()) << locked.Why();
    int n = 4000;  // a display with no server behind it
    while (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0) ++n;
    const std::string nowhere = ":" + std::to_string(n);
    struct Case {
        std::string display;
        std::string said;
    } const cases[] = {
        {nowhere, "cannot open display \"" + nowhere + "\": no X server answers there"},
        {eightBit.Name(), "cannot use display \"" + eightBit.Name() + "\": its screen is 8-bit PseudoColor"},
        {locked.Name(), "cannot open display \"" + locked.Name() + "\": the server refused the connection (Authorization"},
        {"", "no display: DISPLAY is not set (scripts/demo starts an X server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("DISPLAY=" + c.display);
        fixture::ChildProcess program(ANIMORA_DEMO_PROGRAM, {},
                                      {"ANIMORA_DISPLAY=", "DISPLAY=" + c.display, "XAUTHORITY=/dev/null"});
        ASSERT_TRUE(program.Started());
        // A bound for a program that would run on unseen, not a time to meet: a busy machine
        // or a sanitizer's start-up may take longer than a person's second.
        const auto status = program.Wait(10000);
        ASSERT_TRUE(status) << "the program did not end by itself";
        EXPECT_EQ(*status, 1);
        const std::string said = program.Errors();
        EXPECT_EQ(said.find("ATLAnimoraDemo: " + c.said), 0u) << said;
        EXPECT_NE(said.find("ANIMORA_DISPLAY=headless"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

}  // namespace
