// What each armed fault point does to its call: the failure value the platform's call
// returns, and nothing the call would have changed changed. (The fault points of the load
// and the animation are armed by the window's own tests in tests/animwnd.)
#include "platform/core/FaultInjection.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>

namespace {

class FaultPointTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::ClearFaults();
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(GetDC(nullptr), kSide, kSide);
        previous = SelectObject(dc, bitmap);
        RECT all{0, 0, kSide, kSide};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void TearDown() override
    {
        plat::ClearFaults();
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }

    // Pixels of the DC that are not white.
    int Drawn() const
    {
        int drawn = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (GetPixel(dc, x, y) != RGB(255, 255, 255)) ++drawn;
        return drawn;
    }

    static constexpr int kSide = 32;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};

unsigned WINAPI Returns7(void*) { return 7; }

TEST_F(FaultPointTest, ADrawingCallThatFailsDrawsNothing)
{
    HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_NE(icon, nullptr);
    RECT box{0, 0, kSide, kSide};
    struct Case {
        const char* point;
        std::function<bool()> failed;  // the call returned its failure value
    } cases[] = {
        {"TextOutA", [&] { return TextOutA(dc, 0, 0, "Wg", 2) == FALSE; }},
        {"DrawTextA", [&] { return DrawTextA(dc, "Wg", -1, &box, DT_LEFT) == 0; }},
        {"DrawIconEx", [&] { return DrawIconEx(dc, 0, 0, icon, kSide, kSide, 0, nullptr, DI_NORMAL) == FALSE; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        plat::ArmFault(c.point);
        EXPECT_TRUE(c.failed());
        EXPECT_EQ(Drawn(), 0);
        EXPECT_FALSE(c.failed()) << "one failure, then the call works again";
        EXPECT_GT(Drawn(), 0);
        FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
}

TEST_F(FaultPointTest, GetDIBitsThatFailsLeavesTheCallersBufferAsItWas)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSide;
    info.bmiHeader.biHeight = -kSide;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::array<std::uint32_t, kSide * kSide> pixels;
    pixels.fill(0x12345678);
    SelectObject(dc, previous);  // a bitmap selected into a DC may not be read
    plat::ArmFault("GetDIBits");
    EXPECT_EQ(GetDIBits(dc, bitmap, 0, kSide, pixels.data(), &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(pixels[0], 0x12345678u);
    EXPECT_EQ(GetDIBits(dc, bitmap, 0, kSide, pixels.data(), &info, DIB_RGB_COLORS), kSide);
    EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0xFFFFFFu) << "the white fill";
    previous = SelectObject(dc, bitmap);
}

TEST_F(FaultPointTest, KernelCallsThatFailKeepTheirObject)
{
    // GlobalFree: the block is handed back, still whole.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_NE(block, nullptr);
    plat::ArmFault("GlobalFree");
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    void* bytes = GlobalLock(block);
    ASSERT_NE(bytes, nullptr) << "the block lives on";
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);

    // WaitForSingleObject: WAIT_FAILED, and a signalled event stays signalled.
    HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    plat::ArmFault("WaitForSingleObject");
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_FAILED));
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_OBJECT_0));

    // SetEvent and ResetEvent: FALSE, and the event's state as it was.
    plat::ArmFault("ResetEvent");
    EXPECT_FALSE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_OBJECT_0)) << "still signalled";
    EXPECT_TRUE(ResetEvent(event));
    plat::ArmFault("SetEvent");
    EXPECT_FALSE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "still not signalled";
    EXPECT_TRUE(SetEvent(event));

    // CloseHandle: FALSE, and the handle still names the event.
    plat::ArmFault("CloseHandle");
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(CloseHandle(event));

    // ResumeThread: (DWORD)-1, and the thread stays suspended until a call that works.
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Returns7, nullptr, CREATE_SUSPENDED, nullptr));
    ASSERT_NE(thread, nullptr);
    plat::ArmFault("ResumeThread");
    EXPECT_EQ(ResumeThread(thread), static_cast<DWORD>(-1));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE)) << "not started";
    EXPECT_EQ(ResumeThread(thread), 1u);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), static_cast<DWORD>(WAIT_OBJECT_0));

    // GetExitCodeThread: FALSE, and the code is not written.
    code = 12345;
    plat::ArmFault("GetExitCodeThread");
    EXPECT_FALSE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 12345u);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
    CloseHandle(thread);
}

TEST_F(FaultPointTest, LoadIconAThatFailsGivesNoIconAndTheNextCallTheSharedOne)
{
    HICON shared = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_NE(shared, nullptr);
    plat::ArmFault("LoadIconA");
    SetLastError(0);
    EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), shared);
}

}  // namespace
