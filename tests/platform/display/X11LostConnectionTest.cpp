// A server that goes away under the program ends it, with a message and a failing status,
// and never leaves it hanging. The program here is this test program again, in a child
// process, holding a window on a server the parent then kills.
// Before Xlib, whose macros (None, Bool, ...) would rewrite gtest's own names.
#include <gtest/gtest.h>

#include "platform/display/x11/X11Display.h"
#include "tools/support/ChildProcess.h"
#include "tools/support/XvfbServer.h"
#include "tests/support/XvfbSkip.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace {

// Only the parent test runs this, in its child.
TEST(X11LostConnection, DISABLED_ChildHoldsAWindow)
{
    auto backend = plat::display::X11Display::Connect(nullptr, nullptr);
    ASSERT_TRUE(backend);
    const HWND window = reinterpret_cast<HWND>(std::uintptr_t{1});
    backend->CreateSurface(window, RECT{0, 0, 64, 64});
    backend->ConfigureSurface(window, RECT{0, 0, 64, 64}, true);
    ASSERT_TRUE(backend->Flush());
    std::printf("ready\n");
    std::fflush(stdout);
    // The backend's thread ends the process; this is only a safety net.
    std::mutex mutex;
    std::condition_variable never;
    std::unique_lock lock(mutex);
    never.wait_for(lock, std::chrono::seconds(30));
}

TEST(X11LostConnection, EndsTheProgramWithAMessageAndAFailingStatus)
{
    SKIP_WITHOUT_XVFB();
    fixture::XvfbServer server;
    ASSERT_TRUE(server.Running()) << server.Why();
    // Its own path, so the child's name is this program's.
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    fixture::ChildProcess child(self,
                                {"--gtest_filter=X11LostConnection.DISABLED_ChildHoldsAWindow",
                                 "--gtest_also_run_disabled_tests"},
                                {"DISPLAY=" + server.Name()});
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitForLine("ready", 10000)) << child.Errors();

    server.Kill();
    const auto code = child.Wait(10000);
    ASSERT_TRUE(code) << "the program still runs 10 s after its server went away";
    EXPECT_NE(*code, 0);
    EXPECT_NE(child.Errors().find(std::string(program_invocation_short_name) +
                                  ": the connection to the X server was lost"),
              std::string::npos)
        << child.Errors();
}

}  // namespace
