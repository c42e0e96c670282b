/*
 * Forwards the IPicture calls to a wrapped picture, except that Render first blocks in the gate.
 * Reference counting and interface lookup stay with the wrapper: however often it is shared, the
 * inner picture sees one release from here, made when the wrapper's own count reaches zero. The
 * gate is held by reference, so it must outlive every wrapper that can still render.
 */
#include "tests/compare/GatedPicture.h"

namespace compare {

// No AddRef on `picture`, since its reference is taken over. It must not be null: the destructor
// and the forwarding calls use it unchecked.
GatedPicture::GatedPicture(IPicture* picture, int frame, FrameGate& gate) : inner(picture), frame(frame), gate(gate) {}

GatedPicture::~GatedPicture() { inner->Release(); }

HRESULT STDMETHODCALLTYPE GatedPicture::QueryInterface(REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    // Other interfaces are refused rather than asked of the inner picture, whose pointers would
    // bypass this wrapper and its count.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPicture)) {
        *object = static_cast<IPicture*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE GatedPicture::AddRef() { return ++references; }

ULONG STDMETHODCALLTYPE GatedPicture::Release()
{
    // Kept in a local because the object, and its counter with it, may be gone by the return.
    const ULONG left = --references;
    if (left == 0) delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE GatedPicture::Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                                               OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc,
                                               OLE_YSIZE_HIMETRIC cySrc, LPCRECT bounds)
{
    // Must come before the drawing: while the thread is held here, nothing of this frame has
    // reached `dc`.
    gate.Arrive(frame);
    return inner->Render(dc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, bounds);
}

HRESULT STDMETHODCALLTYPE GatedPicture::get_Handle(OLE_HANDLE* handle) { return inner->get_Handle(handle); }
HRESULT STDMETHODCALLTYPE GatedPicture::get_hPal(OLE_HANDLE* palette) { return inner->get_hPal(palette); }
HRESULT STDMETHODCALLTYPE GatedPicture::get_Type(SHORT* type) { return inner->get_Type(type); }
HRESULT STDMETHODCALLTYPE GatedPicture::get_Width(OLE_XSIZE_HIMETRIC* width) { return inner->get_Width(width); }
HRESULT STDMETHODCALLTYPE GatedPicture::get_Height(OLE_YSIZE_HIMETRIC* height) { return inner->get_Height(height); }
HRESULT STDMETHODCALLTYPE GatedPicture::set_hPal(OLE_HANDLE palette) { return inner->set_hPal(palette); }
HRESULT STDMETHODCALLTYPE GatedPicture::get_CurDC(HDC* dc) { return inner->get_CurDC(dc); }
HRESULT STDMETHODCALLTYPE GatedPicture::SelectPicture(HDC dcIn, HDC* dcOut, OLE_HANDLE* bitmapOut)
{
    return inner->SelectPicture(dcIn, dcOut, bitmapOut);
}
HRESULT STDMETHODCALLTYPE GatedPicture::get_KeepOriginalFormat(BOOL* keep) { return inner->get_KeepOriginalFormat(keep); }
HRESULT STDMETHODCALLTYPE GatedPicture::put_KeepOriginalFormat(BOOL keep) { return inner->put_KeepOriginalFormat(keep); }
HRESULT STDMETHODCALLTYPE GatedPicture::PictureChanged() { return inner->PictureChanged(); }
HRESULT STDMETHODCALLTYPE GatedPicture::SaveAsFile(IStream* stream, BOOL saveMemCopy, LONG* size)
{
    return inner->SaveAsFile(stream, saveMemCopy, size);
}
HRESULT STDMETHODCALLTYPE GatedPicture::get_Attributes(DWORD* attributes) { return inner->get_Attributes(attributes); }

}  // namespace compare
