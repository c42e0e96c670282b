// Global memory where only the stand-in can be made to fail, and where its own checks
// catch misuse: the calls that fail on demand leave nothing behind, and a read past a
// block's end is caught by the address sanitizer.
#include "platform/core/FaultInjection.h"
#include "platform/core/Object.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

namespace {

int LiveBlocks() { return plat::LiveObjectCount(plat::ObjectKind::GlobalBlock); }

TEST(GlobalMemory, FailsCleanlyWhereAFaultIsArmed)
{
    int baseline = LiveBlocks();
    plat::ArmFault("GlobalAlloc");
    EXPECT_EQ(GlobalAlloc(GHND, 10), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(LiveBlocks(), baseline);

    HGLOBAL block = GlobalAlloc(GHND, 10);
    ASSERT_NE(block, nullptr) << "only the armed call fails";
    plat::ArmFault("GlobalLock");
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u) << "a failed lock counts nothing";
    EXPECT_NE(GlobalLock(block), nullptr);
    GlobalUnlock(block);
    GlobalFree(block);
    EXPECT_EQ(LiveBlocks(), baseline);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(GlobalMemoryDeathTest, ReadPastTheEndIsCaught)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (UINT flags : {UINT(GMEM_FIXED), UINT(GMEM_MOVEABLE)}) {
        EXPECT_DEATH(
            {
                HGLOBAL block = GlobalAlloc(flags, 5);
                auto* bytes = static_cast<volatile unsigned char*>(GlobalLock(block));
                (void)bytes[5];
            },
            "heap-buffer-overflow");
    }
}
#endif

}  // namespace
