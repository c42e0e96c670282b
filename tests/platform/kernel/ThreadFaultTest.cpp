// A thread start that only the stand-in can be made to fail: it fails cleanly and leaves no
// thread behind.
#include "platform/core/FaultInjection.h"
#include "platform/core/Object.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

namespace {

unsigned WINAPI Routine(void*) { return 0; }

TEST(Thread, StartFailsCleanlyWhereAFaultIsArmed)
{
    const int baseline = plat::LiveObjectCount(plat::ObjectKind::Thread);
    int unused = 0;
    plat::ArmFault("_beginthreadex");
    EXPECT_EQ(_beginthreadex(nullptr, 0, Routine, &unused, 0, nullptr), 0u);
    EXPECT_EQ(plat::LiveObjectCount(plat::ObjectKind::Thread), baseline);
}

}  // namespace
