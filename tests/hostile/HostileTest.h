// A host window, the wait observer and the stand-in's object counts, for tests that load
// hostile input into many picture windows in turn.
#pragma once

#include "platform/core/Object.h"
#include "platform/win32/win32.h"
#include "platform/testing/WaitObserver.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace hostile {

inline constexpr std::array<plat::ObjectKind, 9> kTrackedKinds = {
    plat::ObjectKind::Window,      plat::ObjectKind::DeviceContext, plat::ObjectKind::Bitmap,
    plat::ObjectKind::Brush,       plat::ObjectKind::Event,         plat::ObjectKind::Thread,
    plat::ObjectKind::GlobalBlock, plat::ObjectKind::Picture,       plat::ObjectKind::Stream};

inline std::array<int, kTrackedKinds.size()> LiveCounts()
{
    std::array<int, kTrackedKinds.size()> counts{};
    for (std::size_t i = 0; i < kTrackedKinds.size(); ++i) counts[i] = plat::LiveObjectCount(kTrackedKinds[i]);
    return counts;
}

class HostileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        baseline = LiveCounts();
        waits = std::make_unique<plat::testing::WaitObserver>();
        host = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                               nullptr);
        ASSERT_NE(host, nullptr);
    }

    void TearDown() override
    {
        if (host && IsWindow(host)) DestroyWindow(host);
        waits.reset();
    }

    // Every object but the host window is back to what there was before the test.
    void ExpectNothingLeft() const
    {
        auto now = LiveCounts();
        now[0] -= 1;  // the host
        for (std::size_t i = 0; i < kTrackedKinds.size(); ++i)
            EXPECT_EQ(now[i], baseline[i]) << "live " << plat::ObjectKindName(kTrackedKinds[i]) << " objects";
    }

    std::array<int, kTrackedKinds.size()> baseline{};
    std::unique_ptr<plat::testing::WaitObserver> waits;
    HWND host = nullptr;
};

}  // namespace hostile
