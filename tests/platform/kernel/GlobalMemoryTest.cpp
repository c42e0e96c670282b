#include "platform/win32/win32.h"
#include "tests/platform/LiveObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using livetest::Kind;
using livetest::LiveObjects;

bool AllZero(const void* bytes, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    return std::all_of(p, p + size, [](unsigned char b) { return b == 0; });
}

TEST(GlobalMemory, FixedBlockHandleIsItsAddress)
{
    const LiveObjects blocks(Kind::GlobalBlock);
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(blocks.Holds(1));

    EXPECT_EQ(GlobalLock(block), block);
    EXPECT_EQ(GlobalLock(block), block);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u) << "a fixed block keeps a lock count of zero";
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_EQ(GlobalSize(block), 16u);
    EXPECT_EQ(GlobalHandle(block), block);
    std::memset(block, 0xAB, 16);  // the handle is usable memory as it is

    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_TRUE(blocks.Holds(0));
}

TEST(GlobalMemory, MoveableBlockCountsLocks)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalFlags(block), 0u);

    void* bytes = GlobalLock(block);
    ASSERT_NE(bytes, nullptr);
    EXPECT_NE(bytes, block) << "a moveable block's handle is not its address";
    EXPECT_EQ(GlobalLock(block), bytes);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
    EXPECT_EQ(GlobalHandle(bytes), block);
    EXPECT_EQ(GlobalSize(block), 8u);

    // Follows the count down from two. The first unlock leaves one lock and returns TRUE, the
    // second reaches zero and returns FALSE with NO_ERROR, and the third finds nothing locked and
    // returns FALSE with ERROR_NOT_LOCKED. Only the error code separates the last two.
    EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
    // Set to some other error, so that the NO_ERROR below must have been stored by the unlock
    // itself.
    SetLastError(ERROR_INVALID_FUNCTION);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR)) << "the last unlock is not an error";
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);

    EXPECT_EQ(GlobalFree(block), nullptr);
    // The pointer is passed as a value to look up; the freed memory is not read.
    EXPECT_EQ(GlobalHandle(bytes), nullptr) << "a freed block's pointer names nothing";
}

TEST(GlobalMemory, ZeroInitClearsEveryByte)
{
    // GPTR makes fixed blocks and GHND moveable ones, both zeroed. GlobalLock serves both, since
    // it returns a fixed block's handle unchanged.
    for (UINT flags : {UINT(GPTR), UINT(GHND)}) {
        for (SIZE_T size : {SIZE_T{1}, SIZE_T{100}, SIZE_T{65536}}) {
            HGLOBAL block = GlobalAlloc(flags, size);
            ASSERT_NE(block, nullptr);
            void* bytes = GlobalLock(block);
            ASSERT_NE(bytes, nullptr);
            EXPECT_TRUE(AllZero(bytes, size)) << "flags " << flags << ", size " << size;
            EXPECT_EQ(GlobalSize(block), size);
            GlobalUnlock(block);
            GlobalFree(block);
        }
    }
}

TEST(GlobalMemory, ZeroByteBlocks)
{
    // Fixed: a real, distinct pointer, since it is the handle.
    HGLOBAL first = GlobalAlloc(GMEM_FIXED, 0);
    HGLOBAL second = GlobalAlloc(GMEM_FIXED, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(GlobalSize(first), 0u);
    EXPECT_EQ(GlobalLock(first), first);
    EXPECT_EQ(GlobalFree(first), nullptr);
    EXPECT_EQ(GlobalFree(second), nullptr);

    // Moveable: a valid handle to a discarded block, which does not lock.
    HGLOBAL discarded = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(discarded, nullptr);
    EXPECT_EQ(GlobalLock(discarded), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISCARDED));
    // The whole value is compared, so the lock that failed just above must not have been counted.
    EXPECT_EQ(GlobalFlags(discarded), UINT(GMEM_DISCARDED));
    EXPECT_EQ(GlobalSize(discarded), 0u);
    EXPECT_FALSE(GlobalUnlock(discarded));
    EXPECT_EQ(GlobalFree(discarded), nullptr);
}

TEST(GlobalMemory, StaleAndForeignHandlesFailWithoutHarm)
{
    const LiveObjects blocks(Kind::GlobalBlock);
    for (UINT flags : {UINT(GMEM_FIXED), UINT(GMEM_MOVEABLE)}) {
        HGLOBAL block = GlobalAlloc(flags, 32);
        ASSERT_NE(block, nullptr);
        GlobalLock(block);  // a locked block is freed all the same
        ASSERT_EQ(GlobalFree(block), nullptr);

        SetLastError(NO_ERROR);
        EXPECT_EQ(GlobalFree(block), block) << "a second free returns the handle";
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(GlobalLock(block), nullptr);
        EXPECT_FALSE(GlobalUnlock(block));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(GlobalSize(block), 0u);
        EXPECT_EQ(GlobalFlags(block), UINT(GMEM_INVALID_HANDLE));
    }
    EXPECT_TRUE(blocks.Holds(0));

    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(GlobalFree(event), event) << "a handle of another kind is not a block";
    EXPECT_TRUE(CloseHandle(event));
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

// A block is often made right after another was freed, in the memory that one had: it must
// still be a block of its own size, zeroed when asked, and apart from every block alive.
TEST(GlobalMemory, ABlockMadeAfterAnotherWasFreedIsItsOwn)
{
    const LiveObjects blocks(Kind::GlobalBlock);
    const SIZE_T sizes[] = {1, 40, 200, 255, 256, 257, 1000, 4095, 4096, 4097, 9000};
    for (UINT flags : {UINT(GMEM_FIXED), UINT(GMEM_MOVEABLE)})
        for (SIZE_T before : sizes)
            for (SIZE_T size : sizes) {
                SCOPED_TRACE(testing::Message() << "flags " << flags << ", " << before << " then " << size << " bytes");
                HGLOBAL freed = GlobalAlloc(flags, before);
                ASSERT_NE(freed, nullptr);
                std::memset(GlobalLock(freed), 0xFF, before);
                GlobalUnlock(freed);
                ASSERT_EQ(GlobalFree(freed), nullptr);

                HGLOBAL zeroed = GlobalAlloc(flags | GMEM_ZEROINIT, size);
                HGLOBAL other = GlobalAlloc(flags, size);
                ASSERT_NE(zeroed, nullptr);
                ASSERT_NE(other, nullptr);
                EXPECT_EQ(GlobalSize(zeroed), size);
                void* bytes = GlobalLock(zeroed);
                void* otherBytes = GlobalLock(other);
                EXPECT_TRUE(AllZero(bytes, size));
                std::memset(otherBytes, 0xAB, size);
                EXPECT_TRUE(AllZero(bytes, size)) << "two live blocks share bytes";
                GlobalUnlock(zeroed);
                GlobalUnlock(other);
                EXPECT_EQ(GlobalFree(zeroed), nullptr);
                EXPECT_EQ(GlobalFree(other), nullptr);
            }
    EXPECT_TRUE(blocks.Holds(0));
}

TEST(GlobalMemory, RefusesWhatCannotBeHad)
{
    const LiveObjects blocks(Kind::GlobalBlock);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_T{3} << 30), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, ~SIZE_T{0}), nullptr);
    EXPECT_TRUE(blocks.Holds(0));
}

}  // namespace
