// A picture that stands in front of a frame's decoded picture: every call goes through to it,
// but a render first stops at the frame gate. The window owns it as it owned the picture it
// wraps (one reference), and its last release releases that picture.
#pragma once

#include "platform/win32/win32.h"
#include "tests/compare/FrameGate.h"

#include <atomic>

namespace compare {

class GatedPicture final : public IPicture {
public:
    // Takes over the caller's reference to `picture`.
    GatedPicture(IPicture* picture, int frame, FrameGate& gate);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* handle) override;
    HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* palette) override;
    HRESULT STDMETHODCALLTYPE get_Type(SHORT* type) override;
    HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* width) override;
    HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* height) override;
    HRESULT STDMETHODCALLTYPE Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                                     OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                                     LPCRECT bounds) override;
    HRESULT STDMETHODCALLTYPE set_hPal(OLE_HANDLE palette) override;
    HRESULT STDMETHODCALLTYPE get_CurDC(HDC* dc) override;
    HRESULT STDMETHODCALLTYPE SelectPicture(HDC dcIn, HDC* dcOut, OLE_HANDLE* bitmapOut) override;
    HRESULT STDMETHODCALLTYPE get_KeepOriginalFormat(BOOL* keep) override;
    HRESULT STDMETHODCALLTYPE put_KeepOriginalFormat(BOOL keep) override;
    HRESULT STDMETHODCALLTYPE PictureChanged() override;
    HRESULT STDMETHODCALLTYPE SaveAsFile(IStream* stream, BOOL saveMemCopy, LONG* size) override;
    HRESULT STDMETHODCALLTYPE get_Attributes(DWORD* attributes) override;

private:
    ~GatedPicture();

    IPicture* const inner;
    const int frame;
    FrameGate& gate;
    std::atomic<ULONG> references{1};
};

}  // namespace compare
