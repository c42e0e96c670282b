#include "tests/platform/display/X11Fixture.h"

#include "tests/support/XImagePixels.h"
#include "tests/support/XvfbSkip.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <chrono>

namespace displaytest {

void InputLog::Add(const InputEvent& event)
{
    std::lock_guard lock(mutex);
    events.push_back(event);
    arrived.notify_all();
}

bool InputLog::WaitFor(std::size_t count)
{
    std::unique_lock lock(mutex);
    // The count is tested before any sleep, so events that came before the call are enough; a
    // timeout gives false.
    return arrived.wait_for(lock, std::chrono::seconds(10), [&] { return events.size() >= count; });
}

std::vector<InputEvent> InputLog::Events() const
{
    std::lock_guard lock(mutex);
    return events;
}

void X11Fixture::Start(std::vector<std::string> serverArguments, std::vector<std::string> launcher)
{
    SKIP_WITHOUT_XVFB();
    server = std::make_unique<fixture::XvfbServer>(std::move(serverArguments), std::move(launcher));
    ASSERT_TRUE(server->Running()) << server->Why();
    // The callback holds its own shared pointer to the log, so the log lives as long as the
    // callback does.
    backend = X11Display::Connect(server->Name().c_str(), [log = input](const InputEvent& e) { log->Add(e); });
    ASSERT_TRUE(backend);
    x = XOpenDisplay(server->Name().c_str());
    ASSERT_TRUE(x);
}

void X11Fixture::TearDown()
{
    // Both clients go before the server, because losing it under an open connection ends the
    // process. After a skipped or failed Start the pointers may still be null, hence the test of
    // `x`.
    backend.reset();
    if (x) XCloseDisplay(x);
    server.reset();
}

void X11Fixture::Settle()
{
    ASSERT_TRUE(backend->Flush());
    // The exposures the first round brought back were read by then; this round sends them.
    ASSERT_TRUE(backend->Flush());
}

::Window X11Fixture::Show(HWND window, RECT rect)
{
    backend->CreateSurface(window, rect);
    backend->ConfigureSurface(window, rect, true);
    Settle();
    return backend->XWindowOf(window);
}

std::vector<std::uint32_t> X11Fixture::ReadPixels(::Window window, RECT area)
{
    std::vector<std::uint32_t> pixels;
    XImage* image = XGetImage(x, window, area.left, area.top, static_cast<unsigned>(area.right - area.left),
                              static_cast<unsigned>(area.bottom - area.top), AllPlanes, ZPixmap);
    if (!image) return pixels;
    for (int py = 0; py < area.bottom - area.top; ++py)
        for (int px = 0; px < area.right - area.left; ++px)
            pixels.push_back(fixture::RgbOfXPixel(*image, XGetPixel(image, px, py)));
    XDestroyImage(image);
    return pixels;
}

std::vector<std::uint32_t> X11Fixture::Property32(::Window window, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<std::uint32_t> items;
    if (XGetWindowProperty(x, window, AtomOf(name), 0, 1 << 20, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        format == 32) {
        const auto* values = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count; ++i) items.push_back(static_cast<std::uint32_t>(values[i]));
    }
    if (data) XFree(data);
    return items;
}

std::string X11Fixture::PropertyText(::Window window, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(x, window, AtomOf(name), 0, 1 << 20, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        format == 8 && data) {
        // The length comes from the server, so zero bytes inside the text are kept.
        text.assign(reinterpret_cast<const char*>(data), count);
        if (type != AtomOf("UTF8_STRING")) text = "(not UTF8_STRING) " + text;
    }
    if (data) XFree(data);
    return text;
}

}  // namespace displaytest
