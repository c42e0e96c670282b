#include "platform/testing/GdiReadback.h"

#include "platform/core/HandleTable.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/SurfaceDc.h"

#include <algorithm>
#include <mutex>

namespace plat::testing {

namespace {

PixelImage Read(const gdi::PixelBuffer& buffer, RECT area)
{
    std::lock_guard lock(buffer.Mutex());
    area.left = std::max<LONG>(area.left, 0);
    area.top = std::max<LONG>(area.top, 0);
    area.right = std::min<LONG>(area.right, buffer.Width());
    area.bottom = std::min<LONG>(area.bottom, buffer.Height());
    PixelImage image;
    if (area.left >= area.right || area.top >= area.bottom) return image;
    image.width = area.right - area.left;
    image.height = area.bottom - area.top;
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
    gdi::DrawTarget target;
    if (!gdi::GetDrawTarget(dc, target)) return std::nullopt;
    return Read(*target.buffer, target.clip);
}

int BitmapBitsPixel(HBITMAP bitmap)
{
    auto found = HandleTable::Get().Find<gdi::Bitmap>(bitmap);
    return found ? found->BitsPixel() : 0;
}

}  // namespace plat::testing
