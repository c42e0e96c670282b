// Drawing from two threads: races of pixels only, never of memory or lifetime; and a call on
// a DC that another thread is inside fails, as the platform's GDI does, and says so on the
// trace (ANIMORA_TRACE=gdi).
#include "tests/platform/gdi/GdiFixture.h"

#include "platform/core/HandleTable.h"
#include "platform/gdi/DcEntry.h"
#include "tests/support/TraceCapture.h"

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace {

using ConcurrencyTest = GdiTest;

constexpr int kSide = 48;
constexpr int kRounds = 200;

TEST_F(ConcurrencyTest, RenderAndPaintShareASurface)
{
    // The animation thread fills and copies into the surface while the UI thread copies it
    // out to the window, as a playing picture does.
    MemorySurface surface(windowDc, kSide, kSide);
    MemorySurface frame(windowDc, kSide / 2, kSide / 2);
    ASSERT_TRUE(surface.Ok() && frame.Ok());
    RECT frameArea{0, 0, kSide / 2, kSide / 2};
    ASSERT_NE(FillRect(frame.dc, &frameArea, GetSysColorBrush(COLOR_HIGHLIGHT)), 0);
    const COLORREF colors[2] = {RGB(10, 20, 30), RGB(200, 100, 50)};

    std::thread render([&] {
        RECT all{0, 0, kSide, kSide};
        for (int i = 0; i < kRounds; ++i) {
            HBRUSH brush = CreateSolidBrush(colors[i % 2]);
            FillRect(surface.dc, &all, brush);
            DeleteObject(brush);
            BitBlt(surface.dc, i % kSide, i % 7, kSide / 2, kSide / 2, frame.dc, 0, 0, SRCCOPY);
        }
    });
    // Unsynchronised, as it is here, a copy that meets the renderer inside the surface's DC
    // fails; none may break anything.
    for (int i = 0; i < kRounds; ++i) {
        BitBlt(windowDc, 0, 0, kSide, kSide, surface.dc, 0, 0, SRCCOPY);
        GetPixel(surface.dc, i % kSide, i % kSide);
    }
    render.join();

    // Once the renderer is done, the copy is whole: no pixel but those drawn and the new
    // bitmap's black (which of the renderer's calls met a copy, and failed, is chance).
    ASSERT_TRUE(BitBlt(windowDc, 0, 0, kSide, kSide, surface.dc, 0, 0, SRCCOPY));
    auto pixels = plat::testing::ReadDc(windowDc);
    ASSERT_TRUE(pixels);
    for (int y = 0; y < pixels->height; ++y)
        for (int x = 0; x < pixels->width; ++x) {
            COLORREF p = pixels->At(x, y);
            ASSERT_TRUE(p == colors[0] || p == colors[1] || p == GetSysColor(COLOR_HIGHLIGHT) || p == RGB(0, 0, 0))
                << x << ", " << y;
        }
}

TEST_F(ConcurrencyTest, ACallOnADcAnotherThreadIsInsideFailsWithItsFailureValue)
{
    MemorySurface surface(windowDc, kSide, kSide);
    MemorySurface other(windowDc, kSide, kSide);
    ASSERT_TRUE(surface.Ok() && other.Ok());
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    RECT area{0, 0, 4, 4};

    struct Call {
        const char* name;
        std::function<bool()> fails;  // true when the call returned its failure value
        std::function<void()> undo;   // gives back what a call that worked made
    };
    HGDIOBJ made = nullptr;
    const std::vector<Call> calls = {
        {"BitBlt from it", [&] { return !BitBlt(windowDc, 0, 0, 4, 4, surface.dc, 0, 0, SRCCOPY); }, [] {}},
        {"BitBlt into it", [&] { return !BitBlt(surface.dc, 0, 0, 4, 4, other.dc, 0, 0, SRCCOPY); }, [] {}},
        {"FillRect", [&] { return FillRect(surface.dc, &area, brush) == 0; }, [] {}},
        {"SelectObject", [&] { return (made = SelectObject(surface.dc, brush)) == nullptr; },
         [&] { SelectObject(surface.dc, made); }},
        {"CreateCompatibleDC", [&] { return (made = CreateCompatibleDC(surface.dc)) == nullptr; },
         [&] { DeleteDC(static_cast<HDC>(made)); }},
        {"CreateCompatibleBitmap", [&] { return (made = CreateCompatibleBitmap(surface.dc, 4, 4)) == nullptr; },
         [&] { DeleteObject(made); }},
        {"GetPixel", [&] { return GetPixel(surface.dc, 1, 1) == CLR_INVALID; }, [] {}},
        {"SetPixel", [&] { return SetPixel(surface.dc, 1, 1, RGB(9, 9, 9)) == CLR_INVALID; }, [] {}},
    };

    std::promise<void> inside;
    std::promise<void> leave;
    bool ownCallsWork = false;
    std::thread holder([&] {
        plat::gdi::DcEntry entry(plat::HandleTable::Get().Find<plat::gdi::DeviceContext>(surface.dc));
        // The thread that is inside may call on the DC again.
        ownCallsWork = entry && BitBlt(surface.dc, 0, 0, 4, 4, other.dc, 0, 0, SRCCOPY) &&
                       FillRect(surface.dc, &area, brush) != 0;
        inside.set_value();
        leave.get_future().wait();
    });
    inside.get_future().wait();
    {
        fixture::TraceCapture trace(plat::trace::Channel::Gdi);
        for (const Call& call : calls) EXPECT_TRUE(call.fails()) << call.name << " while another thread is inside";
        const std::string lines = trace.Stop();
        for (const char* name : {"BitBlt", "FillRect", "SelectObject", "CreateCompatibleDC", "CreateCompatibleBitmap",
                                 "GetPixel", "SetPixel"})
            EXPECT_NE(lines.find(std::string("animora:gdi: ") + name + " refused: its DC is in use by another thread"),
                      std::string::npos)
                << name << " in the trace:\n"
                << lines;
    }
    leave.set_value();
    holder.join();
    EXPECT_TRUE(ownCallsWork);

    for (const Call& call : calls) {
        EXPECT_FALSE(call.fails()) << call.name << " once the DC is free";
        call.undo();
    }
    DeleteObject(brush);
}

TEST_F(ConcurrencyTest, CopiesBothWaysBetweenTwoBitmapsDoNotDeadlock)
{
    MemorySurface a(windowDc, kSide, kSide);
    MemorySurface b(windowDc, kSide, kSide);
    ASSERT_TRUE(a.Ok() && b.Ok());
    std::thread forward([&] {
        for (int i = 0; i < kRounds; ++i) BitBlt(b.dc, 0, 0, kSide, kSide, a.dc, 0, 0, SRCCOPY);
    });
    for (int i = 0; i < kRounds; ++i) BitBlt(a.dc, 0, 0, kSide, kSide, b.dc, 0, 0, SRCCOPY);
    forward.join();
}

TEST_F(ConcurrencyTest, DeletingWhileAnotherThreadDrawsIsSafe)
{
    // One thread copies from a DC and selects its bitmap while the other tears both down:
    // each call either works or fails, and nothing is left alive afterwards.
    for (int round = 0; round < 20; ++round) {
        HDC dc = CreateCompatibleDC(windowDc);
        HBITMAP bitmap = CreateCompatibleBitmap(windowDc, kSide, kSide);
        HGDIOBJ previous = SelectObject(dc, bitmap);
        ASSERT_NE(previous, nullptr);
        HDC rival = CreateCompatibleDC(windowDc);
        std::atomic<bool> rivalHolds{false};

        std::thread user([&] {
            for (int i = 0; i < 50; ++i) {
                BitBlt(windowDc, 0, 0, kSide, kSide, dc, 0, 0, SRCCOPY);
                RECT r{0, 0, 4, 4};
                FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
                if (!rivalHolds && SelectObject(rival, bitmap)) rivalHolds = true;
            }
        });
        SelectObject(dc, previous);
        EXPECT_TRUE(DeleteDC(dc));
        // Whoever holds the bitmap now, deleting the rival DC releases it.
        user.join();
        EXPECT_TRUE(DeleteDC(rival));
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

TEST_F(ConcurrencyTest, RacingClaimsOnABitmapHaveOneWinner)
{
    for (int round = 0; round < 50; ++round) {
        HDC first = CreateCompatibleDC(nullptr);
        HDC second = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(windowDc, 4, 4);
        HGDIOBJ won[2] = {};
        std::thread other([&] { won[1] = SelectObject(second, bitmap); });
        won[0] = SelectObject(first, bitmap);
        other.join();
        EXPECT_EQ((won[0] != nullptr) + (won[1] != nullptr), 1) << "one DC at a time";

        // A selection racing the bitmap's deletion: exactly one of them succeeds.
        DeleteDC(first);
        DeleteDC(second);
        HDC third = CreateCompatibleDC(nullptr);
        HGDIOBJ selected = nullptr;
        std::thread selector([&] { selected = SelectObject(third, bitmap); });
        BOOL deleted = DeleteObject(bitmap);
        selector.join();
        EXPECT_NE(selected != nullptr, deleted != FALSE);
        DeleteDC(third);
        if (!deleted) {
            EXPECT_TRUE(DeleteObject(bitmap));
        }
    }
}

TEST_F(ConcurrencyTest, TextFromTwoThreadsSharesFacesAndGlyphs)
{
    // Both threads draw with one shared font and make fonts of their own, so faces open and
    // glyph caches fill on both at once; the results must not depend on who came first.
    HFONT shared = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    ASSERT_NE(shared, nullptr);
    // Each thread draws on a surface of its own, made beforehand: the window DC they are
    // made from is one DC, which two threads may not use at once.
    MemorySurface surfaces[2] = {{windowDc, kSide * 2, kSide}, {windowDc, kSide * 2, kSide}};
    auto draw = [&](int seed, int& width) {
        MemorySurface& surface = surfaces[seed];
        HGDIOBJ previous = SelectObject(surface.dc, shared);
        for (int i = 0; i < kRounds / 4; ++i) {
            const char text[] = {static_cast<char>('A' + (seed + i) % 26), static_cast<char>('a' + i % 26), ' ', 'q',
                                 0};
            TextOutA(surface.dc, i % 7, i % 5, text, 4);
            RECT r{0, 0, kSide, kSide};
            DrawTextA(surface.dc, "word wrapped &text", -1, &r, DT_WORDBREAK);
            HFONT own = CreateFontA(-9 - (seed + i) % 9, 0, 0, 0, (i % 2) ? FW_BOLD : FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                                    0, 0, 0, 0, "Tahoma");
            HGDIOBJ before = SelectObject(surface.dc, own);
            TextOutA(surface.dc, 0, 0, text, 4);
            SelectObject(surface.dc, before);
            DeleteObject(own);
        }
        SIZE size{};
        GetTextExtentPoint32A(surface.dc, "The same on both threads", 24, &size);
        width = size.cx;
        SelectObject(surface.dc, previous);
    };
    int widths[2] = {};
    std::thread other([&] { draw(1, widths[1]); });
    draw(0, widths[0]);
    other.join();
    EXPECT_GT(widths[0], 0);
    EXPECT_EQ(widths[0], widths[1]);
    EXPECT_TRUE(DeleteObject(shared));
}

}  // namespace
