#include "platform/gdi/Raster.h"

#include "platform/win32/WinGdi.h"
#include "platform/core/RectMath.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace plat::gdi {

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The part of the buffer the canvas may touch, in buffer coordinates. With the lock held.
Box Visible(const Canvas& canvas, const PixelBuffer& buffer)
{
    return Intersect(Box{canvas.clip.left, canvas.clip.top, canvas.clip.right, canvas.clip.bottom},
                     Box{0, 0, buffer.Width(), buffer.Height()});
}

}  // namespace

std::uint32_t DevicePixel(const Canvas& canvas, COLORREF color)
{
    std::uint32_t pixel = PixelFromColorRef(color & 0x00FFFFFF);
    if (!canvas.monochrome) return pixel;
    // Nearer to white than to black in RGB space.
    int sum = GetRValue(color) + GetGValue(color) + GetBValue(color);
    return sum * 2 > 3 * 255 ? kWhite : kBlack;
}

void FillBox(const Canvas& canvas, const Box& area, COLORREF color)
{
    if (!canvas.buffer) return;
    const std::uint32_t pixel = DevicePixel(canvas, color);
    PixelBuffer& buffer = *canvas.buffer;
    std::lock_guard lock(buffer.Mutex());
    const Box fill = Intersect(Offset(area, canvas.origin.x, canvas.origin.y), Visible(canvas, buffer));
    if (fill.left == 0 && fill.top == 0 && fill.right == buffer.Width() && fill.bottom == buffer.Height() &&
        !IsEmpty(fill)) {
        // The whole buffer, as a new surface's first fill: owed, not written twice.
        buffer.FillAll(pixel);
        return;
    }
    for (std::int64_t y = fill.top; y < fill.bottom; ++y) {
        std::uint32_t* row = buffer.Row(static_cast<int>(y));
        std::fill(row + fill.left, row + fill.right, pixel);
    }
}

void CopyBox(const Canvas& target, int x, int y, int cx, int cy, const Canvas& source, int x1, int y1)
{
    if (!target.buffer || !source.buffer || cx <= 0 || cy <= 0) return;
    PixelBuffer& to = *target.buffer;
    const PixelBuffer& from = *source.buffer;
    const bool sameBuffer = &to == &from;

    // The animation thread draws into a picture window's off-screen surface while the UI
    // thread copies it out: both locks, taken without an order that could deadlock against a
    // copy the other way.
    std::unique_lock<ShortLock> toLock(to.Mutex(), std::defer_lock);
    std::unique_lock<ShortLock> fromLock(from.Mutex(), std::defer_lock);
    if (sameBuffer)
        toLock.lock();
    else
        std::lock(toLock, fromLock);

    const std::int64_t dx = std::int64_t{x} + target.origin.x;
    const std::int64_t dy = std::int64_t{y} + target.origin.y;
    // Source position minus target position, for every pixel of the copy.
    const std::int64_t shiftX = std::int64_t{x1} + source.origin.x - dx;
    const std::int64_t shiftY = std::int64_t{y1} + source.origin.y - dy;

    // In target coordinates: the copy's box, where the target may be drawn on, and where
    // the source may be read.
    const Box copied = Intersect(Intersect(Box{dx, dy, dx + cx, dy + cy}, Visible(target, to)),
                                 Offset(Visible(source, from), -shiftX, -shiftY));
    if (IsEmpty(copied)) return;
    const std::int64_t left = copied.left;
    const std::int64_t width = Width(copied);

    const std::uint32_t sourceBk = PixelFromColorRef(source.bkColor);
    const std::uint32_t targetBk = PixelFromColorRef(target.bkColor);
    const std::uint32_t targetText = PixelFromColorRef(target.textColor);
    auto copyRow = [&](std::int64_t row) {
        std::uint32_t* out = to.Row(static_cast<int>(row)) + left;
        const std::uint32_t* in = from.Row(static_cast<int>(row + shiftY)) + left + shiftX;
        if (target.monochrome == source.monochrome) {
            std::memmove(out, in, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        } else if (target.monochrome) {
            for (std::int64_t i = 0; i < width; ++i) out[i] = in[i] == sourceBk ? kWhite : kBlack;
        } else {
            for (std::int64_t i = 0; i < width; ++i) out[i] = in[i] == kBlack ? targetText : targetBk;
        }
    };
    // Moving down within one buffer: the bottom rows first, before they are overwritten.
    if (sameBuffer && shiftY < 0) {
        for (std::int64_t row = copied.bottom - 1; row >= copied.top; --row) copyRow(row);
    } else {
        for (std::int64_t row = copied.top; row < copied.bottom; ++row) copyRow(row);
    }
}

COLORREF ReadPixel(const Canvas& canvas, int x, int y)
{
    if (!canvas.buffer) return CLR_INVALID;
    const PixelBuffer& buffer = *canvas.buffer;
    std::lock_guard lock(buffer.Mutex());
    const std::int64_t bx = std::int64_t{x} + canvas.origin.x;
    const std::int64_t by = std::int64_t{y} + canvas.origin.y;
    if (!Contains(Visible(canvas, buffer), bx, by)) return CLR_INVALID;
    return ColorRefFromPixel(buffer.Row(static_cast<int>(by))[bx]);
}

COLORREF WritePixel(const Canvas& canvas, int x, int y, COLORREF color)
{
    if (!canvas.buffer) return CLR_INVALID;
    const std::uint32_t pixel = DevicePixel(canvas, color);
    PixelBuffer& buffer = *canvas.buffer;
    std::lock_guard lock(buffer.Mutex());
    const std::int64_t bx = std::int64_t{x} + canvas.origin.x;
    const std::int64_t by = std::int64_t{y} + canvas.origin.y;
    if (!Contains(Visible(canvas, buffer), bx, by)) return CLR_INVALID;
    buffer.Row(static_cast<int>(by))[bx] = pixel;
    return ColorRefFromPixel(pixel);
}

}  // namespace plat::gdi
