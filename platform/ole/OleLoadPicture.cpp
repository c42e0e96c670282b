// OleLoadPicture: reads an image from a stream and decodes it into a picture object.
#include "platform/win32/WinOle.h"
#include "platform/core/FaultInjection.h"
#include "platform/ole/HGlobalStream.h"
#include "platform/ole/PictureFactory.h"

#include <typeinfo>
#include <vector>

HRESULT WINAPI OleLoadPicture(LPSTREAM lpstream, LONG lSize, BOOL, REFIID riid, LPVOID* lplpvObj)
{
    if (!lplpvObj) return E_POINTER;
    *lplpvObj = nullptr;
    if (!lpstream) return E_POINTER;
    if (riid != IID_IPicture && riid != IID_IUnknown) return E_NOINTERFACE;
    if (plat::ShouldFail("OleLoadPicture")) return E_FAIL;

    // A size of zero (or less) asks for the rest of the stream.
    ULONGLONG wanted;
    if (lSize > 0) {
        wanted = static_cast<ULONGLONG>(lSize);
    } else {
        STATSTG stat;
        if (FAILED(lpstream->Stat(&stat, STATFLAG_NONAME))) return E_FAIL;
        LARGE_INTEGER zero{};
        ULARGE_INTEGER here{};
        if (FAILED(lpstream->Seek(zero, STREAM_SEEK_CUR, &here))) return E_FAIL;
        wanted = stat.cbSize.QuadPart > here.QuadPart ? stat.cbSize.QuadPart - here.QuadPart : 0;
    }

    // A stream over a global block is decoded where its bytes lie; any other is read out in
    // pieces, so a size larger than the stream costs no more than the stream holds.
    std::span<const std::uint8_t> bytes;
    std::vector<std::uint8_t> copied;
    // The class is final, so its exact type says what a cast across the hierarchy would.
    if (typeid(*lpstream) == typeid(plat::ole::HGlobalStream)) {
        bytes = static_cast<plat::ole::HGlobalStream*>(lpstream)->ReadInPlace(wanted);
    } else {
        while (copied.size() < wanted) {
            std::size_t chunk = static_cast<std::size_t>(std::min<ULONGLONG>(wanted - copied.size(), 1u << 20));
            std::size_t at = copied.size();
            copied.resize(at + chunk);
            ULONG got = 0;
            HRESULT hr = lpstream->Read(copied.data() + at, static_cast<ULONG>(chunk), &got);
            copied.resize(at + got);
            if (FAILED(hr)) return hr;
            if (got == 0) break;
        }
        bytes = copied;
    }

    plat::ole::Picture* picture = plat::ole::CreatePictureFromBytes(bytes);
    if (!picture) return CTL_E_INVALIDPICTURE;
    *lplpvObj = static_cast<IPicture*>(picture);
    return S_OK;
}
