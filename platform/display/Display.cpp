#include "Display.h"

#include "HeadlessDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace plat::display {

namespace {

SIZE ScreenSizeSetting()
{
    SIZE size{1920, 1080};
    const char* text = std::getenv("ANIMORA_SCREEN_SIZE");
    if (!text) return size;
    int w = 0, h = 0;
    if (std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384) {
        size = SIZE{w, h};
    } else {
        std::fprintf(stderr, "ANIMORA_SCREEN_SIZE=%s is not WIDTHxHEIGHT; using 1920x1080\n", text);
    }
    return size;
}

DisplayBackend* MakeBackend()
{
    const char* name = std::getenv("ANIMORA_DISPLAY");
    std::string_view chosen = name ? name : "headless";
    if (!chosen.empty() && chosen != "headless")
        std::fprintf(stderr, "ANIMORA_DISPLAY=%s is not available here; using headless\n", name);
    SIZE size = ScreenSizeSetting();
    return new HeadlessDisplay(size.cx, size.cy);
}

}  // namespace

DisplayBackend& Current()
{
    static DisplayBackend* backend = MakeBackend();
    return *backend;
}

}  // namespace plat::display
