/*
 * Copies pixels out of a window's buffer or the display into an image of COLORREF values,
 * converting each pixel on the way. Both readers hold the USER lock only while they find or fetch
 * the source, and convert after releasing it. Crop then cuts a piece from such a copy and needs no
 * lock.
 */
#include "platform/testing/WindowCapture.h"

#include "platform/user/model/Screen.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowTree.h"

#include <algorithm>
#include <memory>

namespace plat::testing {

std::optional<PixelImage> WindowPixels(HWND window)
{
    std::shared_ptr<gdi::PixelBuffer> pixels;
    {
        user::UserLock lock(user::UserMutex());
        auto found = user::FindWindowLocked(window);
        if (!found || !found->pixels) return std::nullopt;
        pixels = found->pixels;
    }
    PixelImage image;
    // Only the buffer's own mutex is held here; the shared pointer keeps the buffer alive even if
    // the window is destroyed once the USER lock is gone.
    std::lock_guard lock(pixels->Mutex());
    image.width = pixels->Width();
    image.height = pixels->Height();
    image.pixels.reserve(pixels->Pixels().size());
    for (std::uint32_t p : pixels->Pixels()) image.pixels.push_back(gdi::ColorRefFromPixel(p));
    return image;
}

std::optional<PixelImage> CaptureScreen()
{
    std::vector<std::uint32_t> pixels;
    SIZE size{0, 0};
    {
        // The backend is called with USER's lock, as USER calls it, so a capture never sees
        // half of a composition.
        user::UserLock lock(user::UserMutex());
        if (!plat::user::Screen().CopyScreen(pixels, size)) return std::nullopt;
    }
    PixelImage image;
    image.width = size.cx;
    image.height = size.cy;
    image.pixels.reserve(pixels.size());
    for (std::uint32_t p : pixels) image.pixels.push_back(gdi::ColorRefFromPixel(p));
    return image;
}

PixelImage Crop(const PixelImage& image, const RECT& area)
{
    // The far edges are clamped from the near ones, so the size is never negative: for an image
    // 100 wide, an area from 120 to 150 gives left 100, right 100 and width 0.
    const int left = std::clamp<int>(area.left, 0, image.width);
    const int right = std::clamp<int>(area.right, left, image.width);
    const int top = std::clamp<int>(area.top, 0, image.height);
    const int bottom = std::clamp<int>(area.bottom, top, image.height);
    PixelImage part;
    part.width = right - left;
    part.height = bottom - top;
    part.pixels.reserve(static_cast<std::size_t>(part.width) * part.height);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) part.pixels.push_back(image.At(x, y));
    return part;
}

}  // namespace plat::testing
