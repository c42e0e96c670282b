// Stress: eight picture windows on one UI thread, made, loaded, played and torn down over and
// over while their animation threads render as fast as they can (every wait between frames
// runs out at once). Every StopAnimation must return, and afterwards the stand-in holds no
// more windows, DCs, bitmaps, brushes, events, threads, blocks, pictures or streams than
// before. Run under ThreadSanitizer too.
//
// ANIMORA_STRESS_ROUNDS sets the rounds (default 1000, 100 under a sanitizer).
#include "tests/hostile/HostileFiles.h"
#include "tests/hostile/HostileTest.h"
#include "animwnd/AnimoraWnd.h"
#include "tools/support/BlockWith.h"
#include "tools/support/GifBuilder.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kWindows = 8;

int Rounds()
{
    if (const char* text = std::getenv("ANIMORA_STRESS_ROUNDS")) return std::max(std::atoi(text), 1);
    return hostile::UnderSanitizer() ? 100 : 1000;
}

// Small animations, so the rounds go into making and stopping rather than decoding; every
// disposal the thread acts on is among them.
std::vector<Bytes> Animations()
{
    std::vector<Bytes> gifs;
    for (int disposal : {1, 2, 3}) {
        fixture::GifBuilder gif;
        gif.Screen(24, 12).GlobalTable(8).Loop(0);
        for (int i = 0; i < 4; ++i)
            gif.Frame({.disposal = disposal, .delay = 1, .transparentIndex = 0},
                      fixture::SolidImage(2 * i, i, 8, 6, static_cast<std::uint8_t>(1 + i)));
        gifs.push_back(gif.Build());
    }
    gifs.push_back(hostile::ReadFixture("res/title.gif"));
    gifs.push_back(hostile::ReadFixture("res/credit.gif"));
    return gifs;
}

class Stress : public hostile::HostileTest {
protected:
    void SetUp() override
    {
        hostile::HostileTest::SetUp();
        gifs = Animations();
        for (const Bytes& gif : gifs) ASSERT_FALSE(gif.empty());
    }

    BOOL Load(CAnimoraWnd& w, const Bytes& bytes)
    {
        HGLOBAL block = fixture::BlockWith(bytes);
        const BOOL loaded = w.LoadFromMemory(block, static_cast<DWORD>(bytes.size()));
        GlobalFree(block);
        return loaded;
    }

    HWND NewControl(int slot)
    {
        return CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, (slot % 4) * 50, (slot / 4) * 50, 16, 16, host,
                               nullptr, nullptr, nullptr);
    }

    // Every wait between frames runs out at once, so the threads render without pause. The
    // observer keeps a record of every wait; a fresh one each round keeps that short.
    void FreshObserver()
    {
        waits.reset();
        waits = std::make_unique<plat::testing::WaitObserver>();
        waits->SetAutoExpire(true);
    }

    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }

    std::vector<Bytes> gifs;
};

TEST_F(Stress, WindowsAreMadePlayedAndTornDownWhileTheirAnimationsRun)
{
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        FreshObserver();
        std::vector<std::unique_ptr<CAnimoraWnd>> windows;
        for (int slot = 0; slot < kWindows; ++slot) {
            auto w = std::make_unique<CAnimoraWnd>();
            ASSERT_TRUE(w->AttachToControl(NewControl(slot)));
            ASSERT_TRUE(Load(*w, gifs[static_cast<std::size_t>(round + slot) % gifs.size()]));
            w->StartAnimation();
            ASSERT_NE(w->animationThread, nullptr);
            windows.push_back(std::move(w));
        }
        Pump();
        // Three ways to end: stopped first, stopped by WM_DESTROY, released while playing.
        for (int slot = 0; slot < kWindows; ++slot) {
            CAnimoraWnd& w = *windows[static_cast<std::size_t>(slot)];
            switch ((round + slot) % 3) {
            case 0: w.StopAnimation(); break;
            case 1: break;
            case 2: w.ReleaseImage(); break;
            }
            if (w.m_hWnd) DestroyWindow(w.m_hWnd);
            EXPECT_EQ(w.animationThread, nullptr);
        }
        windows.clear();
        if (HasFailure()) break;
    }
    ExpectNothingLeft();
}

TEST_F(Stress, LoadsReplaceEachOtherInPlayingWindows)
{
    const int rounds = Rounds();
    std::vector<std::unique_ptr<CAnimoraWnd>> windows;
    for (int slot = 0; slot < kWindows; ++slot) {
        windows.push_back(std::make_unique<CAnimoraWnd>());
        ASSERT_TRUE(windows.back()->AttachToControl(NewControl(slot)));
    }
    for (int round = 0; round < rounds; ++round) {
        FreshObserver();
        for (int slot = 0; slot < kWindows; ++slot) {
            CAnimoraWnd& w = *windows[static_cast<std::size_t>(slot)];
            // The load stops the window's thread and frees its frames while it renders.
            ASSERT_TRUE(Load(w, gifs[static_cast<std::size_t>(round * 3 + slot) % gifs.size()]));
            w.StartAnimation();
            ASSERT_NE(w.animationThread, nullptr);
        }
        Pump();
    }
    for (auto& w : windows) {
        w->StopAnimation();
        EXPECT_EQ(w->animationThread, nullptr);
        DestroyWindow(w->m_hWnd);
    }
    windows.clear();
    ExpectNothingLeft();
}

}  // namespace
