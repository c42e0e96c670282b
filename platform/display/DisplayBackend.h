// The seam between USER and whatever shows the windows.
//
// USER composes each top-level window itself (its frame, its client pixels and those of its
// children, clipped and stacked) and hands the backend finished pixels; a backend only
// places top-level surfaces on its screen. That keeps a backend small: the headless one
// composes surfaces into a screen buffer, a native one maps each surface to a native window.
//
// Rules a backend keeps:
// - Every call but PumpEvents arrives with USER's lock held, on whatever thread changed the
//   window. A backend never calls back into USER from these calls, and guards its own state.
// - PumpEvents arrives with no lock held, from the thread that looks for messages. It may
//   post input into USER's queues. A backend whose events arrive while a thread is blocked
//   in GetMessageA posts them from a thread of its own, which wakes the queue.
// - Surfaces are keyed by the top-level window's handle; rectangles are screen coordinates
//   of the whole window, frame included; a zero-sized surface is legal.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/display/ArgbImage.h"
#include "platform/gdi/PixelBuffer.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace plat::display {

// ANIMORA_DPI when it holds a number from 48 to 960 (a DPI chosen for the run, whatever the
// display says), else `otherwise`.
int DpiSetting(int otherwise);

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    // A short name for messages ("headless", ...).
    virtual const char* Name() const = 0;

    // The primary screen and the part of it that windows should keep to (the screen minus
    // task bars).
    virtual SIZE ScreenSize() const = 0;
    virtual RECT WorkArea() const = 0;
    // The screen's logical dots per inch, which fonts, dialogs and LOGPIXELSX follow.
    virtual int Dpi() const { return DpiSetting(96); }

    // A top-level window came into being (hidden) or went away.
    virtual void CreateSurface(HWND window, const RECT& screenRect) = 0;
    virtual void DestroySurface(HWND window) = 0;

    // The window moved, changed size or was shown or hidden. After a size change the
    // surface's content is undefined until the next Present covers it.
    virtual void ConfigureSurface(HWND window, const RECT& screenRect, bool visible) = 0;

    // The stacking of all top-level surfaces, topmost first.
    virtual void RestackSurfaces(std::span<const HWND> topToBottom) = 0;

    // New pixels for part of a window: `patch` covers the rectangle whose top-left corner is
    // `at`, in coordinates of the whole window (0, 0 = the window's top-left corner).
    virtual void Present(HWND window, const gdi::PixelBuffer& patch, POINT at) = 0;

    // What a window system shows of a window beside its pixels. A backend without a window
    // system of its own ignores them.
    //
    // The caption's text (the top-level window's text), as UTF-8.
    virtual void SetSurfaceTitle(HWND window, std::string_view utf8)
    {
        (void)window;
        (void)utf8;
    }
    // The window's icons, the big one first; none when it has none.
    virtual void SetSurfaceIcons(HWND window, std::span<const ArgbImage> icons)
    {
        (void)window;
        (void)icons;
    }
    // The top-level window that owns this one (null for none): it stays above its owner.
    virtual void SetSurfaceOwner(HWND window, HWND owner)
    {
        (void)window;
        (void)owner;
    }
    // The window runs modally over its owner. Told before the window is first shown.
    virtual void SetSurfaceModal(HWND window, bool modal)
    {
        (void)window;
        (void)modal;
    }
    // The window is a dialog (a window system may place and decorate it as one). Told before
    // the window is first shown.
    virtual void SetSurfaceDialog(HWND window, bool dialog)
    {
        (void)window;
        (void)dialog;
    }
    // The window's caption was pressed at `pointer` (screen coordinates) with the left button,
    // which is still down: the window system moves the window with the pointer until the
    // button comes up, telling USER of each move (InputEvent::Kind::Moved). False when this
    // backend moves no windows.
    virtual bool BeginSurfaceMove(HWND window, POINT pointer)
    {
        (void)window;
        (void)pointer;
        return false;
    }
    // USER made this surface's window the active one: the keyboard's input belongs to it.
    virtual void ActivateSurface(HWND window) { (void)window; }
    // The pointer's shape over every surface: `cursor` names the shape for as long as the
    // process lives, so a backend may keep what it made of it under that name; null hides
    // the pointer.
    virtual void SetPointerShape(HCURSOR cursor, const ArgbImage& image)
    {
        (void)cursor;
        (void)image;
    }

    // Moves native input into USER's queues. Nothing to do for backends without input.
    virtual void PumpEvents() {}

    // A copy of what the screen shows, as 0x00RRGGBB rows top-down; false when the backend
    // cannot read its screen back.
    virtual bool CopyScreen(std::vector<std::uint32_t>& pixels, SIZE& size) const
    {
        (void)pixels;
        (void)size;
        return false;
    }
};

}  // namespace plat::display
