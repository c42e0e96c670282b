// What ANIMORA_TRACE shows of the stand-in's calls: each refused call with its reason, a
// window's messages, and what a picture decode came to. One line an event, on its channel.
#include "platform/core/Trace.h"
#include "platform/ole/PictureFactory.h"
#include "platform/win32/win32.h"
#include "tests/support/TraceCapture.h"
#include "tools/support/GifBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using plat::trace::Channel;

struct Case {
    const char* what;
    Channel channel;
    std::function<void()> call;
    std::string expected;  // a part of the one line the call writes
};

void ExpectLines(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture::TraceCapture trace(c.channel);
        c.call();
        const std::string lines = trace.Stop();
        EXPECT_NE(lines.find(c.expected), std::string::npos) << lines;
    }
}

TEST(TraceLines, RefusedCallsSayWhichCallAndWhy)
{
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HDC live = CreateCompatibleDC(nullptr);
    const RECT area = {0, 0, 1, 1};
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    GlobalFree(block);
    HWND window = CreateWindowExA(0, "static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(window);

    ExpectLines({
        {"a stale DC", Channel::Gdi, [&] { GetPixel(gone, 0, 0); }, "animora:gdi: GetPixel refused: handle"},
        {"a stale DC's reason", Channel::Gdi, [&] { GetPixel(gone, 0, 0); }, "is stale (no live device context has it)"},
        {"a brush for a DC", Channel::Gdi, [&] { GetPixel(reinterpret_cast<HDC>(brush), 0, 0); },
         "is a brush, not a device context"},
        {"a stale DC to select into", Channel::Gdi, [&] { SelectObject(gone, brush); },
         "animora:gdi: SelectObject refused: handle"},
        {"a stale DC to fill", Channel::Gdi, [&] { FillRect(gone, &area, brush); }, "animora:gdi: FillRect refused: handle"},
        {"a stale DC to fill in a system colour", Channel::Gdi,
         [&] { FillRect(gone, &area, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1))); },
         "animora:gdi: FillRect refused: handle"},
        {"a DC for a brush", Channel::Gdi, [&] { FillRect(live, &area, reinterpret_cast<HBRUSH>(live)); },
         "FillRect refused: handle"},
        {"a DC for a brush, why", Channel::Gdi, [&] { FillRect(live, &area, reinterpret_cast<HBRUSH>(live)); },
         "is a device context, not a brush"},
        {"a DC deleted twice", Channel::Gdi, [&] { DeleteDC(gone); }, "animora:gdi: DeleteDC refused: handle"},
        {"a freed block", Channel::Kernel, [&] { GlobalLock(block); }, "animora:kernel: GlobalLock refused: handle"},
        {"a block for an event", Channel::Kernel, [&] { SetEvent(block); }, "animora:kernel: SetEvent refused: handle"},
        {"a destroyed window", Channel::User, [&] { GetParent(window); },
         "animora:user: GetParent refused: window"},
        {"a brush for a window", Channel::User, [&] { GetParent(reinterpret_cast<HWND>(brush)); },
         "is a brush, not a window"},
    });
    DeleteObject(brush);
    DeleteDC(live);
}

TEST(TraceLines, AWindowDcGivenToDeleteDcIsNoRefusedHandle)
{
    HWND window = CreateWindowExA(0, "static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HDC dc = GetDC(window);
    fixture::TraceCapture trace(Channel::Gdi);
    EXPECT_FALSE(DeleteDC(dc)) << "a window DC goes back through ReleaseDC";
    EXPECT_EQ(trace.Stop(), "");
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    DestroyWindow(window);
}

TEST(TraceLines, MessagesSentAndPostedNameTheirWindow)
{
    HWND window = CreateWindowExA(0, "static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ExpectLines({
        {"sent", Channel::User, [&] { SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x")); },
         "animora:user: sent WM_SETTEXT to window"},
        {"posted", Channel::User, [&] { PostMessageA(window, WM_USER + 1, 2, 3); },
         "animora:user: posted 0x0401 to window"},
        {"the class", Channel::User, [&] { PostMessageA(window, WM_USER + 1, 2, 3); }, "(Static), wParam 0x2 lParam 0x3"},
        {"posted to the thread", Channel::User, [] { PostThreadMessageA(GetCurrentThreadId(), WM_USER + 2, 0, 0); },
         "animora:user: posted 0x0402 to the thread's queue"},
    });
    DestroyWindow(window);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

TEST(TraceLines, APictureDecodeSaysWhatItCameTo)
{
    fixture::GifBuilder gif;
    gif.Screen(4, 3).GlobalTable(4).Image(fixture::SolidImage(0, 0, 4, 3, 1));
    const auto whole = gif.Build();
    auto cut = whole;
    cut.resize(cut.size() - 4);  // the last sub-block and the trailer gone
    const std::vector<std::uint8_t> text = {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    auto release = [](plat::ole::Picture* p) {
        if (p) static_cast<IPicture*>(p)->Release();
    };
    ExpectLines({
        {"whole", Channel::Picture, [&] { release(plat::ole::CreatePictureFromBytes(whole)); },
         "animora:picture: GIF 4 x 3 decoded: every pixel decoded"},
        {"cut", Channel::Picture, [&] { release(plat::ole::CreatePictureFromBytes(cut)); },
         "animora:picture: GIF 4 x 3 decoded: stopped early"},
        {"a header alone", Channel::Picture,
         [&] { release(plat::ole::CreatePictureFromBytes(std::span(whole).first(13))); },
         "not decoded: ends before the image data"},
        {"no picture", Channel::Picture, [&] { release(plat::ole::CreatePictureFromBytes(text)); },
         "animora:picture: 10 bytes of no format read here"},
    });
}

}  // namespace
