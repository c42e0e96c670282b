// GetDIBits: a bitmap's pixels in a device-independent format the caller names.
//
// The formats given out are the two that need no colour table, 32 and 24 bits a pixel with
// BI_RGB, rows bottom-up for a positive height and top-down for a negative one, each row padded
// to a whole DWORD. A pixel is written as blue, green, red (and a zero fourth byte at 32 bits),
// which is the order the bitmaps keep in memory.
#include "platform/win32/WinGdi.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DcEntry.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

using plat::HandleTable;
using plat::gdi::Bitmap;
using plat::gdi::DcEntry;
using plat::gdi::DeviceContext;

namespace {

std::size_t RowBytes(LONG width, WORD bitCount)
{
    return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
}

}  // namespace

int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage)
{
    if (plat::ShouldFail("GetDIBits")) return 0;
    if (!lpbmi || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return 0;
    DcEntry dc(HandleTable::Get().Find<DeviceContext>(hdc));
    auto bitmap = HandleTable::Get().Find<Bitmap>(hbm);
    if (!dc || !bitmap) return 0;
    BITMAPINFOHEADER& header = lpbmi->bmiHeader;

    // No buffer and no depth: the caller asks what the bitmap is.
    if (!lpvBits && header.biBitCount == 0) {
        header.biWidth = bitmap->Width();
        header.biHeight = bitmap->Height();
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(bitmap->BitsPixel());
        header.biCompression = BI_RGB;
        header.biSizeImage = static_cast<DWORD>(RowBytes(header.biWidth, header.biBitCount) * bitmap->Height());
        header.biClrUsed = 0;
        header.biClrImportant = 0;
        return 1;
    }

    if (header.biCompression != BI_RGB || (header.biBitCount != 32 && header.biBitCount != 24)) return 0;
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biPlanes != 1) return 0;
    const bool topDown = header.biHeight < 0;
    if (!lpvBits) return 1;  // nothing to fill in for formats without a colour table

    const auto height = static_cast<UINT>(bitmap->Height());
    if (start >= height) return 0;
    const UINT lines = std::min(cLines, height - start);
    const int columns = std::min<LONG>(header.biWidth, bitmap->Width());
    const std::size_t rowBytes = RowBytes(header.biWidth, header.biBitCount);
    const int bytesPixel = header.biBitCount / 8;

    auto* out = static_cast<std::uint8_t*>(lpvBits);
    const std::shared_ptr<const plat::gdi::PixelBuffer> buffer = bitmap->Buffer();
    std::lock_guard guard(buffer->Mutex());
    for (UINT k = 0; k < lines; ++k) {
        // Scan lines count from the DIB's first row: the bottom one when it is bottom-up.
        const UINT scan = start + k;
        const int y = static_cast<int>(topDown ? scan : height - 1 - scan);
        const std::uint32_t* row = buffer->Row(y);
        std::uint8_t* target = out + k * rowBytes;
        for (int x = 0; x < columns; ++x) {
            const std::uint32_t p = row[x];
            target[x * bytesPixel + 0] = static_cast<std::uint8_t>(p);
            target[x * bytesPixel + 1] = static_cast<std::uint8_t>(p >> 8);
            target[x * bytesPixel + 2] = static_cast<std::uint8_t>(p >> 16);
            if (bytesPixel == 4) target[x * bytesPixel + 3] = 0;
        }
    }
    return static_cast<int>(lines);
}
