// Input a test gives the headless display, as a person at the machine would: it reaches
// USER by the same path as a native display's input, so the program under test sees the
// same messages (WM_NCHITTEST, WM_SETCURSOR, mouse and key messages) in the same order.
//
//     plat::testing::MoveMouse({120, 80});
//     plat::testing::Click({120, 80});
//     plat::testing::PressKey(VK_RETURN);
//     plat::testing::WaitUntilSettled(uiThread);   // the program has taken it all in
//
// Each call returns false when the display is not the headless one.
#pragma once

#include "platform/win32/WinTypes.h"

#include <chrono>

namespace plat::testing {

bool MoveMouse(POINT screen);
bool MouseButton(POINT screen, bool down, bool right = false);
bool Click(POINT screen);  // left button down and up, after a move there
bool KeyDown(UINT virtualKey);
bool KeyUp(UINT virtualKey);
bool PressKey(UINT virtualKey);  // down and up
// The window manager's close, as a native display reports it.
bool RequestClose(HWND topLevel);
// The window manager moved the window's top-left corner here; another client destroyed the
// window's native window.
bool MoveAsTheWindowManager(HWND topLevel, POINT topLeft);
bool DestroyFromOutside(HWND topLevel);
// The desktop's keyboard focus went to another program (null), or came back to `topLevel`.
bool MoveDesktopFocus(HWND topLevel);

// Blocks until the thread waits for messages with nothing left to hand out: sent, posted
// and input messages all handled. False when the safety timeout runs out first (it measures
// nothing; it keeps a broken test from hanging).
bool WaitUntilSettled(DWORD threadId, std::chrono::milliseconds safety = std::chrono::seconds(10));

}  // namespace plat::testing
