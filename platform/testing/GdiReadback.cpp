/*
 * Copies pixels out of a bitmap, or out of the buffer a DC draws on, into an image of its own that
 * a test can compare at leisure. Both readers resolve the handle first, answer nothing when that
 * fails, and share one routine that clips and converts under the buffer's lock.
 */
#include "platform/testing/GdiReadback.h"

#include "platform/core/HandleTable.h"
#include "platform/core/RectMath.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Canvas.h"

#include <algorithm>
#include <mutex>

namespace plat::testing {

namespace {

PixelImage Read(const gdi::PixelBuffer& buffer, RECT area)
{
    std::lock_guard lock(buffer.Mutex());
    // Clipping keeps the row and column indexes inside the buffer: {-5, 0, 10, 10} on a 100 by 100
    // buffer reads columns 0 to 9. An area wholly outside gives a 0 by 0 image, not an absent one.
    area = Intersect(area, RECT{0, 0, buffer.Width(), buffer.Height()});
    PixelImage image;
    if (IsEmpty(area)) return image;
    image.width = Width(area);
    image.height = Height(area);
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (LONG y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* row = buffer.Row(y);
        for (LONG x = area.left; x < area.right; ++x) image.pixels.push_back(gdi::ColorRefFromPixel(row[x]));
    }
    return image;
}

}  // namespace

bool PixelImage::AllEqual(COLORREF color) const
{
    // Without the empty check an image of no pixels would pass, as CountOther finds 0 differing
    // pixels in it.
    return !pixels.empty() && CountOther(color) == 0;
}

int PixelImage::CountOther(COLORREF color) const
{
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [color](COLORREF p) { return p != color; }));
}

std::optional<PixelImage> ReadBitmap(HBITMAP bitmap)
{
    auto found = HandleTable::Get().Find<gdi::Bitmap>(bitmap);
    if (!found) return std::nullopt;
    return Read(*found->Buffer(), RECT{0, 0, found->Width(), found->Height()});
}

std::optional<PixelImage> ReadDc(HDC dc)
{
    const std::optional<gdi::Canvas> canvas = gdi::CanvasOf(dc);
    if (!canvas) return std::nullopt;
    return Read(*canvas->buffer, canvas->clip);
}

int BitmapBitsPixel(HBITMAP bitmap)
{
    auto found = HandleTable::Get().Find<gdi::Bitmap>(bitmap);
    return found ? found->BitsPixel() : 0;
}

}  // namespace plat::testing
