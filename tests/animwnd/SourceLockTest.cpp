// A load locks the caller's block once and unlocks it before it returns, whichever way it
// ends: the caller may move or free the block right after the call.
#include "tests/animwnd/WindowHarness.h"
#include "tests/support/BmpBuilder.h"

#include <string>

namespace {

using namespace harness;

std::vector<std::uint8_t> Frames(std::initializer_list<int> sides)
{
    fixture::GifBuilder gif;
    gif.Screen(64, 64).GlobalTable(Colours());
    for (int side : sides) gif.Frame({.delay = 10}, SolidImage(0, 0, side, side, 1));
    return gif.Build();
}

using SourceLockTest = WindowTest;

TEST_F(SourceLockTest, EveryPathOfALoadLeavesTheCallersBlockUnlocked)
{
    fixture::GifBuilder noFrame;
    noFrame.Screen(8, 8).GlobalTable(Colours());
    struct Case {
        const char* path;
        std::vector<std::uint8_t> bytes;
        ULONGLONG budget;  // 0: the default
        const char* fault;  // a call made to fail once, or null
        BOOL loaded;
    };
    const Case cases[] = {
        {"frames decoded", Frames({4, 8, 4}), 0, nullptr, TRUE},
        {"a later frame past the budget", Frames({4, 32, 4}), CAnimoraWnd::FrameCost(4, 4) * 2, nullptr, TRUE},
        {"the first frame past the budget", Frames({32, 4}), 100, nullptr, FALSE},
        {"no frame decodes", Frames({4, 4}), 0, "OleLoadPicture", FALSE},
        {"no frame counted", noFrame.Build(), 0, nullptr, FALSE},
        {"a single frame", Frames({8}), 0, nullptr, TRUE},
        {"a single frame past the budget", Frames({32}), 100, nullptr, FALSE},
        {"a single frame rejected", Frames({8}), 0, "OleLoadPicture", FALSE},
        {"another format", fixture::SolidBmp(6, 5, RGB(1, 2, 3)), 0, nullptr, TRUE},
        {"another format past the budget", fixture::SolidBmp(60, 50, RGB(1, 2, 3)), 100, nullptr, FALSE},
        {"no picture at all", std::vector<std::uint8_t>(40, 'x'), 0, nullptr, FALSE},
        {"shorter than a header", {'G', 'I', 'F', '8', '9', 'a'}, 0, nullptr, FALSE},
        {"no surface", Frames({4, 4}), 0, "CreateCompatibleBitmap", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A control of its own each time: a window object takes its control for good.
        HWND own = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host, nullptr, nullptr, nullptr);
        CAnimoraWnd w;
        ASSERT_TRUE(w.AttachToControl(own));
        if (c.budget) w.decodedBytesBudget = c.budget;
        HGLOBAL block = BlockWith(c.bytes);
        ASSERT_NE(block, nullptr);
        // Two frames of "no frame decodes" are both refused.
        if (c.fault) plat::ArmFault(c.fault, 2);
        EXPECT_EQ(w.LoadFromMemory(block, static_cast<DWORD>(c.bytes.size())), c.loaded);
        plat::ClearFaults();
        EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u) << "the block is left locked";
        EXPECT_EQ(w.sourceData, nullptr);
        EXPECT_EQ(GlobalFree(block), nullptr);
        DestroyWindow(own);
    }
}

}  // namespace
