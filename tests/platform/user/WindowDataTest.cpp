// Classes and what a window carries: longs, text, properties, enabling and showing.
#include "tests/platform/user/TestWindow.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using usertest::Recorder;

LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

TEST(WindowClasses, NamesIgnoreCaseAndClassesWithWindowsStay)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.lpszClassName = "UserTest.Class";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    const ATOM atom = RegisterClassA(&wc);
    ASSERT_NE(atom, 0);
    wc.lpszClassName = "USERTEST.class";
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    EXPECT_FALSE(GetClassInfoExA(nullptr, "usertest.CLASS", &info)) << "without an instance, system classes only";
    ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "usertest.CLASS", &info));
    EXPECT_EQ(info.lpfnWndProc, &PlainProc);
    EXPECT_EQ(info.hbrBackground, wc.hbrBackground);

    HWND byAtom = CreateWindowExA(0, MAKEINTATOM(atom), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(byAtom, nullptr);
    char name[64];
    EXPECT_EQ(GetClassNameA(byAtom, name, sizeof name), static_cast<int>(std::strlen("UserTest.Class")));
    EXPECT_STREQ(name, "UserTest.Class");
    EXPECT_FALSE(UnregisterClassA("UserTest.Class", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(byAtom);
    EXPECT_TRUE(UnregisterClassA("UserTest.Class", nullptr));
    EXPECT_EQ(CreateWindowExA(0, "UserTest.Class", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));

    ASSERT_TRUE(GetClassInfoExA(nullptr, "static", &info)) << "the system class is always there";
    EXPECT_FALSE(UnregisterClassA("static", nullptr));
}

TEST(WindowData, LongsHoldWhatWasSetAndReturnThePreviousValue)
{
    Recorder rec;
    HWND parent = rec.Create(WS_POPUP);
    // For a child window the id travels in the menu argument of CreateWindowExA, which is why it
    // can be read back as GWLP_ID.
    HWND w = rec.Create(WS_CHILD | WS_VISIBLE, parent, RECT{0, 0, 10, 10}, 42, WS_EX_TRANSPARENT);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_ID), 42);
    EXPECT_EQ(GetWindowLongA(w, GWL_STYLE), static_cast<LONG>(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(GetWindowLongA(w, GWL_EXSTYLE), static_cast<LONG>(WS_EX_TRANSPARENT));
    EXPECT_EQ(reinterpret_cast<HWND>(GetWindowLongPtrA(w, GWLP_HWNDPARENT)), parent);

    struct Case {
        int index;
        LONG_PTR value;
    };
    // Negative indexes name built-in fields, while 0 and sizeof(LONG_PTR) address the two extra
    // slots that Recorder reserves in its class. The value -5 shows that the sign survives.
    for (const Case c : {Case{GWLP_USERDATA, 0x1234}, Case{GWLP_ID, 7}, Case{0, 99}, Case{sizeof(LONG_PTR), -5}}) {
        SCOPED_TRACE(c.index);
        const LONG_PTR before = GetWindowLongPtrA(w, c.index);
        EXPECT_EQ(SetWindowLongPtrA(w, c.index, c.value), before);
        EXPECT_EQ(GetWindowLongPtrA(w, c.index), c.value);
    }
    // Zero is also a legitimate stored value, so the error is reset first and then tells a failed
    // read from a slot holding 0.
    SetLastError(0);
    // With 8-byte pointers the class has 16 extra bytes, so offset 16 is the first one outside
    // them.
    EXPECT_EQ(GetWindowLongPtrA(w, 2 * sizeof(LONG_PTR)), 0) << "past the class's extra bytes";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_EQ(SetWindowLongPtrA(w, GWLP_WNDPROC, 0), 0) << "a window always has a procedure";
    EXPECT_NE(GetWindowLongPtrA(w, GWLP_WNDPROC), 0);

    SetWindowLongA(w, GWL_STYLE, WS_CHILD);
    EXPECT_FALSE(IsWindowVisible(w)) << "the visibility bit takes effect at once";
}

TEST(WindowData, TextGoesThroughTheWindowProcedure)
{
    Recorder rec;
    HWND w = CreateWindowExA(0, Recorder::kClass, "first", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
    char text[16];
    EXPECT_EQ(GetWindowTextA(w, text, sizeof text), 5);
    EXPECT_STREQ(text, "first");
    EXPECT_TRUE(SetWindowTextA(w, "a longer text"));
    EXPECT_EQ(GetWindowTextA(w, text, 5), 4) << "cut to fit, with its terminator";
    EXPECT_STREQ(text, "a lo");
    EXPECT_EQ(rec.Count(w, WM_SETTEXT), 1);
    EXPECT_EQ(rec.Count(w, WM_GETTEXT), 2);
    DestroyWindow(w);
}

TEST(WindowData, PropertiesByNameWhateverTheCase)
{
    Recorder rec;
    HWND w = rec.Create(WS_POPUP);
    int a = 0, b = 0;
    EXPECT_TRUE(SetPropA(w, "Prop", &a));
    EXPECT_EQ(GetPropA(w, "PROP"), &a);
    // Another spelling of the same name replaces the value instead of adding an entry, so the
    // single removal below returns &b and leaves nothing behind.
    EXPECT_TRUE(SetPropA(w, "prop", &b));
    EXPECT_EQ(GetPropA(w, "Prop"), &b);
    EXPECT_EQ(GetPropA(w, "other"), nullptr);
    EXPECT_EQ(RemovePropA(w, "Prop"), &b);
    EXPECT_EQ(GetPropA(w, "Prop"), nullptr);
}

TEST(WindowData, EnableAndShowReportThePreviousState)
{
    Recorder rec;
    HWND w = rec.Create(WS_POPUP);
    // The result says whether the window was disabled before, so FALSE here is not a failure.
    EXPECT_FALSE(EnableWindow(w, FALSE)) << "was enabled";
    EXPECT_FALSE(IsWindowEnabled(w));
    EXPECT_TRUE(EnableWindow(w, FALSE)) << "was disabled";
    // Two calls have been made so far, but the second found the window already disabled and sent
    // nothing.
    EXPECT_EQ(rec.Count(w, WM_ENABLE), 1) << "only a change is told";
    EXPECT_TRUE(EnableWindow(w, TRUE));
    EXPECT_TRUE(IsWindowEnabled(w));

    // ShowWindow returns the earlier visibility, not success: the first call finds the window
    // hidden, the second finds it shown.
    EXPECT_FALSE(ShowWindow(w, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_TRUE(ShowWindow(w, SW_SHOW));
    EXPECT_TRUE(ShowWindow(w, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(w));

    HWND child = rec.Create(WS_CHILD | WS_VISIBLE, w);
    // The child keeps its own WS_VISIBLE bit throughout; IsWindowVisible also requires each of its
    // ancestors to be visible.
    EXPECT_FALSE(IsWindowVisible(child)) << "a child of a hidden window is hidden";
    ShowWindow(w, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(GetActiveWindow(), w);
    DWORD process = 0;
    EXPECT_EQ(GetWindowThreadProcessId(child, &process), GetCurrentThreadId());
    EXPECT_NE(process, 0u);
}

TEST(Activation, ShowingActivatesAndAClosingWindowHandsItBackToAnEnabledOwner)
{
    Recorder rec;
    HWND main = rec.Create(WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(GetFocus(), main) << "the default procedure focuses a window it activates";

    for (BOOL ownerEnabled : {TRUE, FALSE}) {
        SCOPED_TRACE(ownerEnabled);
        // Without WS_CHILD the parent argument makes main the owner, and the owner is the
        // candidate for activation once this window closes.
        HWND about = rec.Create(WS_POPUP | WS_VISIBLE, main);
        EXPECT_EQ(GetActiveWindow(), about);
        // Creating the window has already moved activation and focus, so the log is emptied to
        // leave only what closing it causes.
        rec.Clear();
        EnableWindow(main, ownerEnabled);
        DestroyWindow(about);
        // A disabled owner is passed over, and as no other window of the test can take over, none
        // is left active.
        EXPECT_EQ(GetActiveWindow(), ownerEnabled ? main : nullptr);
        if (ownerEnabled) {
            EXPECT_EQ(rec.Messages(about, {WM_ACTIVATE, WM_DESTROY}), (std::vector<UINT>{WM_ACTIVATE, WM_DESTROY}))
                << "deactivated before it is destroyed";
            EXPECT_EQ(rec.Count(main, WM_SETFOCUS), 1);
        }
        // Undoes the disabling, so that main is enabled again whichever case has just run.
        EnableWindow(main, TRUE);
    }
}

}  // namespace
