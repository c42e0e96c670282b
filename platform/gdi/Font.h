// A logical font: the LOGFONT it was made from, and the face it maps to.
//
// As the platform documents, the mapping to a physical face happens when the font is first
// used, not when it is made; a font that is only created, selected and deleted never wakes
// FreeType or fontconfig.
#pragma once

#include "platform/win32/WinGdi.h"
#include "platform/core/Object.h"
#include "platform/gdi/FontFace.h"

#include <memory>
#include <mutex>

namespace plat::gdi {

class Font : public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::Font;

    explicit Font(const LOGFONTA& request);
    // Stock fonts: shared by everyone and never deleted.
    Font(const LOGFONTA& request, PermanentObject);

    // What GetObject hands back: the LOGFONT as given.
    const LOGFONTA& Request() const { return request; }

    // The face, found on first use; null when no face opens at all.
    std::shared_ptr<const FontFace> Face() const;

    // The font's TEXTMETRIC; false when it has no face.
    bool TextMetrics(TEXTMETRICA& metrics) const;

private:
    const LOGFONTA request;
    mutable std::once_flag mapped;
    mutable std::shared_ptr<const FontFace> face;
};

}  // namespace plat::gdi
