// A display without a screen: top-level surfaces composed in z-order into a screen buffer
// that tests read back.
//
// The desktop shows the system background colour where no visible surface lies. Each
// surface keeps its own copy of the window's pixels, so stacking and moving windows
// recomposes the screen without asking USER for anything.
#pragma once

#include "platform/display/Display.h"

#include <memory>
#include <mutex>
#include <vector>

namespace plat::display {

class HeadlessDisplay final : public DisplayBackend {
public:
    // The height kept free at the bottom of the screen, where a task bar would be.
    static constexpr int kTaskBarHeight = 40;

    // ANIMORA_SCREEN_SIZE ("1920x1080", the default) sets the screen's size.
    static bool Available(std::string&) { return true; }
    static std::unique_ptr<DisplayBackend> Create(const DisplaySettings& settings);

    HeadlessDisplay(int screenWidth, int screenHeight, COLORREF desktopColor,
                    std::function<void(const InputEvent&)> deliverInput = {});

    // The headless screen's input: what a test feeds in reaches USER exactly as a native
    // backend's input would. A move (InputEvent::Kind::Moved) is this display's own, as a
    // window manager's is: the surface goes there first, with the pixels it shows.
    void Feed(const InputEvent& event);

    const char* Name() const override { return "headless"; }
    SIZE ScreenSize() const override;
    RECT WorkArea() const override;
    void CreateSurface(HWND window, const RECT& screenRect) override;
    void DestroySurface(HWND window) override;
    void ConfigureSurface(HWND window, const RECT& screenRect, bool visible) override;
    void RestackSurfaces(std::span<const HWND> topToBottom) override;
    void Present(HWND window, const gdi::PixelBuffer& patch, POINT at) override;
    bool CopyScreen(std::vector<std::uint32_t>& pixels, SIZE& size) const override;

private:
    struct Surface {
        HWND window = nullptr;
        RECT rect{};
        bool visible = false;
        // The part of rect on the screen (screen coordinates): only that can ever show, so
        // only that is kept, however large the window says it is.
        RECT kept{};
        std::vector<std::uint32_t> pixels;  // kept's size, rows top-down
    };

    // Members named ...Locked expect `mutex` held, this backend's own lock (USER's lock is
    // held as well on every call from USER, but does not guard this state).
    Surface* FindLocked(HWND window);
    // Places the surface at `rect`; its pixels are undefined after the kept part changes.
    void PlaceLocked(Surface& surface, const RECT& rect);
    // Redraws this part of the screen (screen coordinates) from the surfaces.
    void ComposeLocked(RECT area);

    const int width;
    const int height;
    const std::uint32_t desktopPixel;
    const std::function<void(const InputEvent&)> deliverInput;
    mutable std::mutex mutex;
    std::vector<std::uint32_t> screen;
    std::vector<Surface> surfaces;  // topmost first
};

}  // namespace plat::display
