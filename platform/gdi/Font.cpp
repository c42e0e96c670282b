#include "platform/gdi/Font.h"

#include "platform/gdi/FontEngine.h"
#include "platform/gdi/LogicalDpi.h"

namespace plat::gdi {

namespace {

// The face name always ends inside the array, whatever the caller left in it.
LOGFONTA Terminated(LOGFONTA request)
{
    request.lfFaceName[LF_FACESIZE - 1] = '\0';
    return request;
}

}  // namespace

Font::Font(const LOGFONTA& r) : Object(kKind), request(Terminated(r)) {}

Font::Font(const LOGFONTA& r, PermanentObject tag) : Object(kKind, tag), request(Terminated(r)) {}

std::shared_ptr<const FontFace> Font::Face() const
{
    std::call_once(mapped, [this] { face = FontEngine::Get().Realise(request); });
    return face;
}

bool Font::TextMetrics(TEXTMETRICA& tm) const
{
    auto found = Face();
    if (!found) return false;
    const FaceMetrics& m = found->Metrics();
    tm = TEXTMETRICA{};
    tm.tmHeight = m.Height();
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internalLeading;
    tm.tmExternalLeading = m.externalLeading;
    tm.tmAveCharWidth = m.aveCharWidth;
    tm.tmMaxCharWidth = m.maxCharWidth;
    tm.tmWeight = m.weight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = plat::gdi::LogicalDpi();
    tm.tmDigitizedAspectY = plat::gdi::LogicalDpi();
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = m.italic ? 1 : 0;
    tm.tmUnderlined = request.lfUnderline ? 1 : 0;
    tm.tmStruckOut = request.lfStrikeOut ? 1 : 0;
    // The low bit set means variable pitch, as TEXTMETRIC defines it; the family is the one
    // asked for, since the face found says nothing about it.
    tm.tmPitchAndFamily = static_cast<BYTE>((m.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                            (request.lfPitchAndFamily & 0xF0));
    tm.tmCharSet = ANSI_CHARSET;
    return true;
}

}  // namespace plat::gdi
