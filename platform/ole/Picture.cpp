#include "platform/ole/Picture.h"

#include "platform/win32/WinKernel.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"
#include "platform/core/RectMath.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/DcEntry.h"
#include "platform/gdi/LogicalDpi.h"
#include "platform/ole/ImageRenderer.h"

#include <utility>

namespace plat::ole {

namespace {
// HIMETRIC (0.01 mm) of a pixel count at the screen's logical pixels per inch, so that a
// program converting back by LOGPIXELSX gets the picture's own pixels.
LONG HimetricFromPixels(int pixels) { return ::MulDiv(pixels, 2540, plat::gdi::LogicalDpi()); }

// A monochrome bitmap holds black and white only: what the render put there becomes the
// nearer of the two, as every other drawing into such a bitmap does.
void KeepMonochrome(gdi::PixelBuffer& buffer, const RenderGeometry& g)
{
    const RECT area = DrawnArea(g, buffer);
    for (LONG y = area.top; y < area.bottom; ++y) {
        std::uint32_t* row = buffer.Row(y);
        for (LONG x = area.left; x < area.right; ++x) {
            std::uint32_t p = row[x];
            int sum = static_cast<int>((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF));
            row[x] = sum * 2 > 3 * 255 ? 0xFFFFFF : 0;
        }
    }
}
}  // namespace

Picture::Picture(codecs::IndexedImage indexed)
    : Object(kKind),
      image(std::move(indexed)),
      pixelWidth(std::get<codecs::IndexedImage>(image).width),
      pixelHeight(std::get<codecs::IndexedImage>(image).height),
      himetricWidth(HimetricFromPixels(pixelWidth)),
      himetricHeight(HimetricFromPixels(pixelHeight)),
      type(PICTYPE_BITMAP)
{
    auto& held = std::get<codecs::IndexedImage>(image);
    InternedPalette interned = InternPalette(held.palette, held.transparentIndex);
    palette = std::move(interned.palette);
    markedPalette = interned.marked;
    // The shared copy serves from here on; the image's own goes, capacity and all.
    std::vector<std::uint32_t>().swap(held.palette);
}

Picture::Picture(codecs::RgbaImage rgba, SHORT pictureType)
    : Object(kKind),
      image(std::move(rgba)),
      pixelWidth(std::get<codecs::RgbaImage>(image).width),
      pixelHeight(std::get<codecs::RgbaImage>(image).height),
      himetricWidth(HimetricFromPixels(pixelWidth)),
      himetricHeight(HimetricFromPixels(pixelHeight)),
      type(pictureType)
{
}

Picture::~Picture() = default;

std::size_t Picture::ImageBytes() const
{
    if (auto* indexed = std::get_if<codecs::IndexedImage>(&image))
        // A shared palette is counted in shares, so a sum over pictures counts it once.
        return indexed->indices.capacity() + indexed->rowDecoded.capacity() * sizeof(indexed->rowDecoded[0]) +
               palette->Bytes() / static_cast<std::size_t>(PaletteHolders(palette));
    return std::get<codecs::RgbaImage>(image).pixels.capacity() * sizeof(std::uint32_t);
}

HRESULT Picture::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPicture) {
        *ppvObject = static_cast<IPicture*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG Picture::AddRef() { return references.fetch_add(1, std::memory_order_relaxed) + 1; }

ULONG Picture::Release()
{
    ULONG left = references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
}

HRESULT Picture::get_Handle(OLE_HANDLE* pHandle)
{
    if (!pHandle) return E_POINTER;
    // The pixels are not held in a GDI bitmap, so there is no handle to give out.
    *pHandle = 0;
    return E_NOTIMPL;
}

HRESULT Picture::get_hPal(OLE_HANDLE* phPal)
{
    if (!phPal) return E_POINTER;
    *phPal = 0;
    return S_OK;
}

HRESULT Picture::get_Type(SHORT* pType)
{
    if (!pType) return E_POINTER;
    *pType = type;
    return S_OK;
}

HRESULT Picture::get_Width(OLE_XSIZE_HIMETRIC* pWidth)
{
    if (!pWidth) return E_POINTER;
    *pWidth = himetricWidth;
    return S_OK;
}

HRESULT Picture::get_Height(OLE_YSIZE_HIMETRIC* pHeight)
{
    if (!pHeight) return E_POINTER;
    *pHeight = himetricHeight;
    return S_OK;
}

HRESULT Picture::Render(HDC hDC, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                        OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, LPCRECT)
{
    if (ShouldFail("IPicture::Render")) return E_FAIL;
    // Drawing into a DC that another thread is inside fails, as every GDI call does then.
    const gdi::DcEntry entry(HandleTable::Get().Find<gdi::DeviceContext>(hDC));
    if (entry.Busy()) return E_FAIL;
    if (!entry) return E_INVALIDARG;
    const gdi::Canvas canvas = entry->Snapshot();
    if (!canvas.buffer) return E_INVALIDARG;
    if (cx == 0 || cy == 0 || cxSrc == 0 || cySrc == 0) return S_OK;

    // HIMETRIC source coordinates run up from the picture's bottom edge; ySrc = height with
    // cySrc = -height is the whole picture, top row first.
    RenderGeometry g;
    g.sourceX0 = static_cast<double>(xSrc) * pixelWidth / himetricWidth;
    g.sourceX1 = static_cast<double>(xSrc + cxSrc) * pixelWidth / himetricWidth;
    g.sourceY0 = static_cast<double>(himetricHeight - ySrc) * pixelHeight / himetricHeight;
    g.sourceY1 = static_cast<double>(himetricHeight - ySrc - cySrc) * pixelHeight / himetricHeight;
    if (cx < 0) {
        x += cx;
        cx = -cx;
        std::swap(g.sourceX0, g.sourceX1);
    }
    if (cy < 0) {
        y += cy;
        cy = -cy;
        std::swap(g.sourceY0, g.sourceY1);
    }
    g.destination = RectAt(POINT{x + canvas.origin.x, y + canvas.origin.y}, cx, cy);
    g.clip = canvas.clip;

    gdi::PixelBuffer& buffer = *canvas.buffer;
    std::lock_guard lock(buffer.Mutex());
    if (auto* indexed = std::get_if<codecs::IndexedImage>(&image))
        RenderImage(*indexed, palette->Table(), markedPalette, buffer, g);
    else
        RenderImage(std::get<codecs::RgbaImage>(image), buffer, g);
    if (canvas.monochrome) KeepMonochrome(buffer, g);
    return S_OK;
}

HRESULT Picture::set_hPal(OLE_HANDLE) { return E_NOTIMPL; }

HRESULT Picture::get_CurDC(HDC* phDC)
{
    if (!phDC) return E_POINTER;
    *phDC = nullptr;
    return S_OK;
}

HRESULT Picture::SelectPicture(HDC, HDC* phDCOut, OLE_HANDLE* phBmpOut)
{
    if (phDCOut) *phDCOut = nullptr;
    if (phBmpOut) *phBmpOut = 0;
    return E_NOTIMPL;
}

HRESULT Picture::get_KeepOriginalFormat(BOOL* pKeep)
{
    if (!pKeep) return E_POINTER;
    *pKeep = keepOriginalFormat;
    return S_OK;
}

HRESULT Picture::put_KeepOriginalFormat(BOOL keep)
{
    keepOriginalFormat = keep;
    return S_OK;
}

HRESULT Picture::PictureChanged() { return S_OK; }

HRESULT Picture::SaveAsFile(IStream*, BOOL, LONG* pCbSize)
{
    if (pCbSize) *pCbSize = 0;
    return E_NOTIMPL;
}

HRESULT Picture::get_Attributes(DWORD* pDwAttr)
{
    if (!pDwAttr) return E_POINTER;
    bool transparent = std::visit(
        [](const auto& decoded) {
            if constexpr (std::is_same_v<std::decay_t<decltype(decoded)>, codecs::IndexedImage>)
                return decoded.transparentIndex >= 0 || !decoded.rowDecoded.empty();
            else
                return decoded.hasAlpha;
        },
        image);
    *pDwAttr = transparent ? PICTURE_TRANSPARENT : 0;
    return S_OK;
}

}  // namespace plat::ole
