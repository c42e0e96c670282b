// Where the stand-in departs from the platform on purpose: GetWindowTextA and
// GetWindowTextLengthA read a window of another thread directly, without a message. The
// platform sends WM_GETTEXT to any window of the calling process, so there the caller waits
// until the owner thread takes the message (and waits for ever when it is blocked, as under
// Wine). The stand-in's test tools ask for the captions of a running program's windows from
// another thread (tools/support/RunningProgram.cpp, the end-to-end tests), and a message each
// time perturbs the program they watch, so the stand-in keeps the direct read. Linux only.
#include "tests/platform/user/TestWindow.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using usertest::Recorder;

TEST(WindowText, AnotherThreadReadsTheTextWithoutAMessage)
{
    Recorder rec;
    HWND w = CreateWindowExA(0, Recorder::kClass, "a longer text", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    rec.Clear();
    char text[16];
    int length = 0;
    int lengthOnly = 0;
    std::thread([&] {
        length = GetWindowTextA(w, text, sizeof text);
        lengthOnly = GetWindowTextLengthA(w);
    }).join();
    EXPECT_EQ(length, 13);
    EXPECT_STREQ(text, "a longer text");
    EXPECT_EQ(lengthOnly, 13);
    EXPECT_EQ(rec.Count(w, WM_GETTEXT), 0);
    EXPECT_EQ(rec.Count(w, WM_GETTEXTLENGTH), 0);
    DestroyWindow(w);
}

}  // namespace
