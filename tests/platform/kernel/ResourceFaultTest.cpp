// Resource loading where only the stand-in can be made to fail: a failed load or lock gives null.
#include "platform/core/FaultInjection.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

namespace {

TEST(Resources, InjectedFailuresGiveNull)
{
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(103), "GIF");
    ASSERT_NE(info, nullptr);
    plat::ArmFault("LoadResource");
    EXPECT_EQ(LoadResource(module, info), nullptr);
    plat::ArmFault("LockResource");
    EXPECT_EQ(LockResource(LoadResource(module, info)), nullptr);
    plat::ClearFaults();
}

}  // namespace
