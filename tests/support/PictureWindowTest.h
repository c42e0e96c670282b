// The one window fixture of the picture window's tests: a placeholder control on a window of
// its own, as a dialog has it, and the colour table their GIFs are drawn in. It uses nothing
// but the Win32 API and the product, so the tests built for Windows (tests/portable) use it
// as it stands; tests/animwnd/WindowHarness.h adds the stand-in's object counts and faults.
#pragma once

#include "animwnd/AnimoraWnd.h"
#include "platform/win32/win32.h"
#include "tools/support/BlockWith.h"
#include "tools/support/GifBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace fixture {

// Colours by index: 0 grey (the one tests make transparent), 1 red, 2 green, 3 blue, 4 white,
// 5 black, 6 yellow, 7 magenta.
inline std::vector<Rgb> Colours()
{
    return {{128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255},
            {255, 255, 255}, {0, 0, 0},   {255, 255, 0}, {255, 0, 255}};
}
inline constexpr std::uint8_t kGreyIndex = 0, kRedIndex = 1, kGreenIndex = 2, kBlueIndex = 3;
inline constexpr COLORREF kGrey = RGB(128, 128, 128), kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0),
                          kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0),
                          kYellow = RGB(255, 255, 0), kMagenta = RGB(255, 0, 255);

class PictureWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = ::CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(host, nullptr);
        control = NewControl();
        ASSERT_NE(control, nullptr);
    }

    void TearDown() override
    {
        if (host && ::IsWindow(host)) ::DestroyWindow(host);
        Pump();
    }

    // A fresh placeholder (id 1000, 45 x 19 at (10, 10)) in place of the current one, for a
    // table whose every case wants a control no window has taken over yet.
    HWND NewControl()
    {
        if (control && ::IsWindow(control)) ::DestroyWindow(control);
        control = ::CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 10, 10, 45, 19, host,
                                    reinterpret_cast<HMENU>(1000), nullptr, nullptr);
        return control;
    }

    // Loads the bytes through a movable block that is freed right after the load.
    static BOOL Load(CAnimoraWnd& w, const std::vector<std::uint8_t>& bytes)
    {
        HGLOBAL block = BlockWith(bytes);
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

}  // namespace fixture
