// CreateFontIndirectA and CreateFontA.
#include "platform/win32/WinGdi.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"
#include "platform/gdi/Font.h"

#include <cstring>
#include <new>

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf)
{
    if (plat::ShouldFail("CreateFontIndirectA")) return nullptr;
    if (!lplf) return nullptr;
    try {
        // Font keeps its own copy of the LOGFONT, so the caller's structure need not outlive this
        // call.
        return static_cast<HFONT>(plat::HandleTable::Get().Add(std::make_shared<plat::gdi::Font>(*lplf)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                         DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
                         DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName)
{
    // Zeroing everything first leaves an empty face name when pszFaceName is null, and keeps the
    // last byte as terminator, since the copy below writes at most LF_FACESIZE - 1 characters.
    LOGFONTA request{};
    request.lfHeight = cHeight;
    request.lfWidth = cWidth;
    request.lfEscapement = cEscapement;
    request.lfOrientation = cOrientation;
    request.lfWeight = cWeight;
    // Compared with zero rather than cast: a cast to BYTE would turn a flag of 256 into 0.
    request.lfItalic = bItalic ? 1 : 0;
    request.lfUnderline = bUnderline ? 1 : 0;
    request.lfStrikeOut = bStrikeOut ? 1 : 0;
    // The casts keep the low eight bits, so 257 arrives as 1.
    request.lfCharSet = static_cast<BYTE>(iCharSet);
    request.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    request.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    request.lfQuality = static_cast<BYTE>(iQuality);
    request.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    // A longer name is cut to what LOGFONT holds.
    if (pszFaceName) std::strncpy(request.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    // The fault check and the null result on exhausted memory come from this call.
    return CreateFontIndirectA(&request);
}
