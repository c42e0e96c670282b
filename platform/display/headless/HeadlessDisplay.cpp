#include "platform/display/headless/HeadlessDisplay.h"

#include "platform/core/RectMath.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace plat::display {

namespace {

SIZE ScreenSizeSetting()
{
    SIZE size{1920, 1080};
    const char* text = std::getenv("ANIMORA_SCREEN_SIZE");
    if (!text) return size;
    int w = 0, h = 0;
    // The upper bound keeps the pixel count within an int: 16384 * 16384 is 268,435,456. A value
    // such as 800x0 fails the test and leaves the default.
    if (std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384) {
        size = SIZE{w, h};
    } else {
        std::fprintf(stderr, "ANIMORA_SCREEN_SIZE=%s is not WIDTHxHEIGHT; using 1920x1080\n", text);
    }
    return size;
}

}  // namespace

std::unique_ptr<DisplayBackend> HeadlessDisplay::Create(const DisplaySettings& settings)
{
    SIZE size = ScreenSizeSetting();
    return std::make_unique<HeadlessDisplay>(size.cx, size.cy, settings.desktopColor, settings.deliverInput);
}

HeadlessDisplay::HeadlessDisplay(int screenWidth, int screenHeight, COLORREF desktopColor,
                                 std::function<void(const InputEvent&)> deliverInput)
    : width(std::max(1, screenWidth)),
      height(std::max(1, screenHeight)),
      desktopPixel(gdi::PixelFromColorRef(desktopColor)),
      deliverInput(std::move(deliverInput)),
      screen(static_cast<std::size_t>(width) * height, desktopPixel)
{
}

void HeadlessDisplay::Feed(const InputEvent& event)
{
    if (event.kind == InputEvent::Kind::Moved) {
        std::lock_guard lock(mutex);
        if (Surface* surface = FindLocked(event.window)) {
            const RECT before = surface->visible ? surface->rect : RECT{0, 0, 0, 0};
            const RECT after = RectAt(event.point, Width(surface->rect), Height(surface->rect));
            // The kept pixels are the on-screen part's: a window wholly on the screen before
            // and after keeps them all.
            std::vector<std::uint32_t> kept = surface->pixels;
            const bool whole = Encloses(RECT{0, 0, width, height}, surface->rect) &&
                               Encloses(RECT{0, 0, width, height}, after);
            PlaceLocked(*surface, after);
            if (whole) surface->pixels = std::move(kept);
            ComposeLocked(before);
            if (surface->visible) ComposeLocked(after);
        }
    }
    if (deliverInput) deliverInput(event);
}

SIZE HeadlessDisplay::ScreenSize() const { return SIZE{width, height}; }

RECT HeadlessDisplay::WorkArea() const { return RECT{0, 0, width, std::max(0, height - kTaskBarHeight)}; }

HeadlessDisplay::Surface* HeadlessDisplay::FindLocked(HWND window)
{
    auto it = std::find_if(surfaces.begin(), surfaces.end(), [&](const Surface& s) { return s.window == window; });
    return it == surfaces.end() ? nullptr : &*it;
}

void HeadlessDisplay::PlaceLocked(Surface& surface, const RECT& rect)
{
    const RECT kept = Intersect(rect, RECT{0, 0, width, height});
    // A move that leaves the kept size alone keeps the pixels; another size clears them. On a
    // 1920x1080 screen, a fully visible 100x100 window moved to x = -20 keeps 80x100, so it gets
    // 8,000 zeroed pixels.
    if (Width(kept) != Width(surface.kept) || Height(kept) != Height(surface.kept))
        surface.pixels.assign(static_cast<std::size_t>(Width(kept)) * Height(kept), 0);
    surface.rect = rect;
    surface.kept = kept;
}

void HeadlessDisplay::CreateSurface(HWND window, const RECT& screenRect)
{
    std::lock_guard lock(mutex);
    if (FindLocked(window)) return;
    Surface surface;
    surface.window = window;
    PlaceLocked(surface, screenRect);
    // A new top-level window starts above its siblings; USER restacks right after if not.
    surfaces.insert(surfaces.begin(), std::move(surface));
}

void HeadlessDisplay::DestroySurface(HWND window)
{
    std::lock_guard lock(mutex);
    auto it = std::find_if(surfaces.begin(), surfaces.end(), [&](const Surface& s) { return s.window == window; });
    if (it == surfaces.end()) return;
    // Read before the erase, which invalidates the iterator; a hidden surface yields an empty
    // area, for which nothing is redrawn.
    RECT uncovered = it->visible ? it->rect : RECT{0, 0, 0, 0};
    surfaces.erase(it);
    ComposeLocked(uncovered);
}

void HeadlessDisplay::ConfigureSurface(HWND window, const RECT& screenRect, bool visible)
{
    std::lock_guard lock(mutex);
    Surface* surface = FindLocked(window);
    if (!surface) return;
    RECT before = surface->visible ? surface->rect : RECT{0, 0, 0, 0};
    PlaceLocked(*surface, screenRect);
    surface->visible = visible;
    // The old place is redrawn only after the surface has moved, so that what lay beneath shows
    // there.
    ComposeLocked(before);
    if (visible) ComposeLocked(screenRect);
}

void HeadlessDisplay::RestackSurfaces(std::span<const HWND> topToBottom)
{
    std::lock_guard lock(mutex);
    std::vector<HWND> before;
    before.reserve(surfaces.size());
    for (const Surface& s : surfaces) before.push_back(s.window);

    std::vector<Surface> ordered;
    ordered.reserve(surfaces.size());
    for (HWND window : topToBottom) {
        auto it = std::find_if(surfaces.begin(), surfaces.end(), [&](const Surface& s) { return s.window == window; });
        if (it == surfaces.end()) continue;
        ordered.push_back(std::move(*it));
        // Erasing each surface as it is taken leaves just the unnamed ones, and a handle named
        // twice is not found the second time.
        surfaces.erase(it);
    }
    // Surfaces USER did not name keep their order, below the named ones.
    for (Surface& rest : surfaces) ordered.push_back(std::move(rest));

    surfaces = std::move(ordered);
    bool changed = false;
    for (std::size_t i = 0; i < surfaces.size() && !changed; ++i) changed = surfaces[i].window != before[i];
    if (!changed) return;

    // Only where visible surfaces lie can the stacking show.
    RECT area{0, 0, 0, 0};
    for (const Surface& s : surfaces)
        if (s.visible) area = Union(area, s.rect);
    ComposeLocked(area);
}

void HeadlessDisplay::Present(HWND window, const gdi::PixelBuffer& patch, POINT at)
{
    std::lock_guard lock(mutex);
    Surface* surface = FindLocked(window);
    if (!surface) return;
    // Window coordinates of the kept part.
    const RECT kept = Offset(surface->kept, -surface->rect.left, -surface->rect.top);
    // With the window at x = -20 the kept part starts at window column 20. A patch 50 wide at
    // column 0 is then cut to 20..50: the copy reads from patch column 20 and writes to stored
    // column 0.
    const RECT target = Intersect(RectAt(at, patch.Width(), patch.Height()), kept);
    if (IsEmpty(target)) return;
    {
        // The patch's mutex is taken inside this backend's own and held for the copy alone; taking
        // the two in the other order elsewhere could deadlock.
        std::lock_guard pixelsLock(patch.Mutex());
        const int keptWidth = Width(kept);
        for (LONG y = target.top; y < target.bottom; ++y) {
            const std::uint32_t* from = patch.Row(y - at.y) + (target.left - at.x);
            std::copy(from, from + Width(target),
                      surface->pixels.begin() + static_cast<std::ptrdiff_t>(y - kept.top) * keptWidth +
                          (target.left - kept.left));
        }
    }
    if (surface->visible) ComposeLocked(Offset(target, surface->rect.left, surface->rect.top));
}

bool HeadlessDisplay::CopyScreen(std::vector<std::uint32_t>& pixels, SIZE& size) const
{
    std::lock_guard lock(mutex);
    pixels = screen;
    size = SIZE{width, height};
    return true;
}

void HeadlessDisplay::ComposeLocked(RECT area)
{
    // Clipped first, as the row arithmetic below has no bounds check of its own.
    area = Intersect(area, RECT{0, 0, width, height});
    if (IsEmpty(area)) return;
    for (LONG y = area.top; y < area.bottom; ++y) {
        auto row = screen.begin() + static_cast<std::ptrdiff_t>(y) * width;
        std::fill(row + area.left, row + area.right, desktopPixel);
    }
    // Painted from the bottom of the stack up, since the list is topmost first: a higher surface
    // overwrites a lower one, with no blending.
    for (auto it = surfaces.rbegin(); it != surfaces.rend(); ++it) {
        if (!it->visible) continue;
        const RECT part = Intersect(area, it->kept);
        if (IsEmpty(part)) continue;
        const int keptWidth = Width(it->kept);
        for (LONG y = part.top; y < part.bottom; ++y) {
            auto from = it->pixels.begin() + static_cast<std::ptrdiff_t>(y - it->kept.top) * keptWidth +
                        (part.left - it->kept.left);
            std::copy(from, from + Width(part), screen.begin() + static_cast<std::ptrdiff_t>(y) * width + part.left);
        }
    }
}

}  // namespace plat::display
