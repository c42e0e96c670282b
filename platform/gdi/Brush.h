// A brush: the colour that fills draw with, or nothing at all for the hollow stock brush.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/core/Object.h"

namespace plat::gdi {

class Brush : public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::Brush;

    explicit Brush(COLORREF c) : Object(kKind), color(c & 0x00FFFFFF) {}
    // Stock and system-colour brushes: shared by everyone and never deleted.
    Brush(COLORREF c, PermanentObject tag) : Object(kKind, tag), color(c & 0x00FFFFFF) {}
    struct HollowBrush {};
    Brush(HollowBrush, PermanentObject tag) : Object(kKind, tag), hollow(true) {}

    COLORREF Color() const { return color; }
    // A fill with a hollow brush leaves the pixels alone.
    bool Hollow() const { return hollow; }

private:
    const COLORREF color = 0;
    const bool hollow = false;
};

}  // namespace plat::gdi
