// The screen kept for scripts/demo's screenshot is taken as a window leaves, with USER's lock
// held. The backend's thread may be waiting for that very lock to hand over input (a close, a
// pointer move); the leaving window must not wait for it then.
#include "tests/platform/display/X11Fixture.h"

#include "platform/display/x11/X11LastScreen.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include <unistd.h>

namespace {

using namespace displaytest;

class X11LastScreenTest : public X11Fixture {};

TEST_F(X11LastScreenTest, AWindowLeavesWhileTheThreadWaitsToHandInputToUser)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("animora-last-screen-" + std::to_string(::getpid()) + ".ppm"))
                                 .string();
    ::setenv("ANIMORA_X11_LAST_SCREEN", path.c_str(), 1);
    if (!plat::display::X11LastScreen::Wanted())
        GTEST_SKIP() << "the last-screen setting was read before this test set it: run the test alone, as CTest does";
    Start();
    if (HasFatalFailure() || IsSkipped()) return;

    // USER's lock, and the moment the thread has come to it with the window manager's close.
    struct Gate {
        std::mutex userLock;
        std::promise<void> reached;
        std::atomic<bool> once{false};
    };
    auto gate = std::make_shared<Gate>();
    backend = X11Display::Connect(server->Name().c_str(), [gate](const InputEvent&) {
        if (!gate->once.exchange(true)) gate->reached.set_value();
        std::lock_guard user(gate->userLock);
    });
    ASSERT_TRUE(backend);
    const ::Window window = Show(Handle(1), RECT{0, 0, 64, 48});
    ASSERT_NE(window, 0u);

    std::unique_lock user(gate->userLock);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = AtomOf("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(AtomOf("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &event);
    XSync(x, False);
    ASSERT_EQ(gate->reached.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "the close did not reach the input callback";

    // The window leaves as DestroyWindow makes it leave: USER's lock held. A bound against a
    // wait that cannot end while the lock is held, not a time to meet.
    auto leaving = std::async(std::launch::async, [&] { backend->DestroySurface(Handle(1)); });
    const bool left = leaving.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    user.unlock();
    leaving.wait();
    EXPECT_TRUE(left) << "the leaving window waited for the thread, which waited for USER's lock";
    EXPECT_TRUE(std::filesystem::exists(path)) << "the screen was kept all the same";
    backend.reset();
    std::filesystem::remove(path);
}

}  // namespace
