// The picture object OleLoadPicture hands out: a decoded image that measures itself in
// HIMETRIC and renders itself into a device context.
//
// It holds the decoded pixels only (never the stream or block it was read from), so it
// stays valid once they are gone. A GIF image stays as colour indices; rendering converts
// through the palette and leaves the transparent colour's pixels untouched.
#pragma once

#include "platform/win32/WinOle.h"
#include "platform/codecs/DecodedImage.h"
#include "platform/codecs/GifDecoder.h"
#include "platform/core/Object.h"
#include "platform/ole/PaletteCache.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <span>

namespace plat::ole {

class Picture final : public IPicture, public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::Picture;

    // Decodes the first image of a GIF stream into a picture (null when it cannot, with the
    // decoder's reasons). The picture and its indices are one block: an animation keeps one
    // picture a frame, and for small frames a block of their own costs as much as the pixels.
    // A palette the allocation of which fails throws std::bad_alloc, as a new expression does.
    static Picture* FromGif(std::span<const std::uint8_t> bytes, codecs::GifDecodeError* error, codecs::LzwStop* stop);

    Picture(std::unique_ptr<codecs::RgbaImage> image, SHORT type = PICTYPE_BITMAP);
    ~Picture() override;

    // Made with new (std::nothrow) (or by FromGif) and ended by Release alone.
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block, const std::nothrow_t&) noexcept;
    static void operator delete(Picture* picture, std::destroying_delete_t);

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
    // An indexed picture's block: its indices, padding to the object's alignment, the object,
    // and, for an image whose data stopped early, each row's decoded count.
    Picture(const codecs::GifImage& image, InternedPalette interned, bool partial);

    static std::size_t IndicesBytes(int width, int height);
    const std::uint8_t* Indices() const;
    void MeasureAtLogicalDpi();
    const std::uint16_t* RowDecoded() const;

    // Kept small, since an animation of many small frames pays it once a frame. The flags
    // come first: they take the bytes that the base's last field leaves before the next word.
    bool indexed;
    bool partial = false;
    bool keepOriginalFormat = false;
    std::atomic<ULONG> references{1};
    int pixelWidth;
    int pixelHeight;
    SHORT type;
    std::int16_t transparentIndex = -1;
    // Its size by the logical pixels per inch when it was made, worked out once: every Render
    // measures its source rectangle by it.
    LONG himetricWidth = 0;
    LONG himetricHeight = 0;
    // An indexed picture's palette, shared with every other picture of the same colours, and
    // its marked table for the transparent index (null when there is none); an RGBA picture's
    // pixels.
    SharedPalette palette;
    union {
        const std::uint32_t* markedPalette;
        codecs::RgbaImage* rgba;
    };
};

}  // namespace plat::ole
