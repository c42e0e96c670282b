// A BeginPaint that fails, on demand, and GetMessageA for another thread's window, Linux only
// (MessageLoopTest.cpp has the queues both sides share).
#include "tests/platform/user/TestWindow.h"
#include "platform/core/FaultInjection.h"
#include "platform/testing/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using plat::testing::PumpMessages;
using usertest::Recorder;

class MessageLoopInsides : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = rec.Create(WS_POPUP | WS_VISIBLE);
        ASSERT_NE(window, nullptr);
        PumpMessages();
        rec.Clear();
    }
    void TearDown() override { plat::ClearFaults(); }

    Recorder rec;
    HWND window = nullptr;
};

TEST_F(MessageLoopInsides, FailedBeginPaintLeavesTheWindowToBePaintedAgain)
{
    bool painted = false;
    rec.SetAnswer([&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        if (!BeginPaint(w, &ps)) return E_FAIL;
        painted = true;
        EndPaint(w, &ps);
        return 0;
    });
    InvalidateRect(window, nullptr, FALSE);
    plat::ArmFault("BeginPaint");
    EXPECT_EQ(PumpMessages(), 1) << "the pump ends although the window stays invalid";
    EXPECT_FALSE(painted);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));

    EXPECT_EQ(PumpMessages(), 1);
    EXPECT_TRUE(painted);
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
}

TEST_F(MessageLoopInsides, GetMessageForAnotherThreadsWindowFails)
{
    // The window must belong to the calling thread. The stand-in fails the call; under Wine it
    // waits for ever (no line in wine-differences.txt: the test would never end there).
    MSG msg;
    std::thread([&] {
        HWND foreign = rec.Create(WS_POPUP);
        EXPECT_EQ(GetMessageA(&msg, window, 0, 0), -1) << "another thread's window";
        DestroyWindow(foreign);
    }).join();
}

}  // namespace
