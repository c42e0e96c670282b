// What the tests of this folder share. They are built twice from these sources: against the
// stand-in on Linux, and for Windows, where they run under Wine on the real GDI and OLE
// picture objects. So they use nothing but the Win32 API, the kit and the product: no test
// hook of the stand-in, no object counts, no fault injection.
#pragma once

#include "animwnd/AnimoraWnd.h"
#include "platform/win32/win32.h"
#include "tests/support/BlockWith.h"
#include "tests/support/GifBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace portable {

using Bytes = std::vector<std::uint8_t>;

inline constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                          kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kMagenta = RGB(255, 0, 255);

// Colour table: 0 red, 1 green, 2 blue, 3 white.
inline std::vector<fixture::Rgb> Colours() { return {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}; }

// A placeholder control on a window of its own, as a dialog has it.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = ::CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 40, 40, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(host, nullptr);
        control = ::CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 10, 10, 45, 19, host,
                                    reinterpret_cast<HMENU>(1000), nullptr, nullptr);
        ASSERT_NE(control, nullptr);
    }

    void TearDown() override
    {
        if (host && ::IsWindow(host)) ::DestroyWindow(host);
        Pump();
    }

    // Loads the bytes through a movable block that is freed right after the load.
    static BOOL Load(CAnimoraWnd& w, const Bytes& bytes)
    {
        HGLOBAL block = fixture::BlockWith(bytes);
        if (!block) return FALSE;
        BOOL loaded = w.LoadFromMemory(block, static_cast<DWORD>(bytes.size()));
        ::GlobalFree(block);
        return loaded;
    }

    // Handles what is queued for this thread's windows.
    static void Pump()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }

    HWND host = nullptr;
    HWND control = nullptr;
};

// A GIF of `frames` frames over the whole width x height screen, frame i in colour index
// i % 3, each with the delay and disposal given.
inline Bytes SolidFrames(int width, int height, int frames, std::uint16_t delay, int disposal)
{
    fixture::GifBuilder gif;
    gif.Screen(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)).GlobalTable(Colours()).Loop(0);
    for (int i = 0; i < frames; ++i)
        gif.Frame({.disposal = disposal, .delay = delay},
                  fixture::SolidImage(0, 0, width, height, static_cast<std::uint8_t>(i % 3)));
    return gif.Build();
}

}  // namespace portable
