// The picture object OleLoadPicture hands out: a decoded image that measures itself in
// HIMETRIC and renders itself into a device context.
//
// It holds the decoded pixels only (never the stream or block it was read from), so it
// stays valid once they are gone. A GIF image stays as colour indices; rendering converts
// through the palette and leaves the transparent colour's pixels untouched.
#pragma once

#include "platform/win32/WinOle.h"
#include "platform/codecs/DecodedImage.h"
#include "platform/core/Object.h"
#include "platform/ole/PaletteCache.h"

#include <atomic>
#include <variant>

namespace plat::ole {

class Picture final : public IPicture, public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::Picture;

    explicit Picture(codecs::IndexedImage image);
    explicit Picture(codecs::RgbaImage image, SHORT type = PICTYPE_BITMAP);
    ~Picture() override;

    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }
    // Bytes of decoded image data this picture holds.
    std::size_t ImageBytes() const;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* pHandle) override;
    HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* phPal) override;
    HRESULT STDMETHODCALLTYPE get_Type(SHORT* pType) override;
    HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* pWidth) override;
    HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* pHeight) override;
    HRESULT STDMETHODCALLTYPE Render(HDC hDC, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                                     OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                                     LPCRECT pRcWBounds) override;
    HRESULT STDMETHODCALLTYPE set_hPal(OLE_HANDLE hPal) override;
    HRESULT STDMETHODCALLTYPE get_CurDC(HDC* phDC) override;
    HRESULT STDMETHODCALLTYPE SelectPicture(HDC hDCIn, HDC* phDCOut, OLE_HANDLE* phBmpOut) override;
    HRESULT STDMETHODCALLTYPE get_KeepOriginalFormat(BOOL* pKeep) override;
    HRESULT STDMETHODCALLTYPE put_KeepOriginalFormat(BOOL keep) override;
    HRESULT STDMETHODCALLTYPE PictureChanged() override;
    HRESULT STDMETHODCALLTYPE SaveAsFile(IStream* pStream, BOOL fSaveMemCopy, LONG* pCbSize) override;
    HRESULT STDMETHODCALLTYPE get_Attributes(DWORD* pDwAttr) override;

private:
    std::atomic<ULONG> references{1};
    std::variant<codecs::IndexedImage, codecs::RgbaImage> image;
    // An indexed image's palette, shared with every other picture of the same colours, and
    // its marked table for the image's transparent index (null when there is none).
    SharedPalette palette;
    const std::uint32_t* markedPalette = nullptr;
    int pixelWidth;
    int pixelHeight;
    LONG himetricWidth;
    LONG himetricHeight;
    SHORT type;
    BOOL keepOriginalFormat = FALSE;
};

}  // namespace plat::ole
