// A font file's face at the size one logical font asks for: its metrics and its glyphs.
//
// FreeType objects are not thread-safe, so every FreeType call on a face runs under the font
// engine's lock (FontEngine::Mutex). The metrics are worked out once, when the face opens,
// and read without the lock; the glyph cache fills under it, one glyph per byte value, and
// hands out glyphs that never change.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/gdi/FontMatcher.h"
#include "platform/gdi/GlyphRun.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace plat::gdi {

// In pixels, rounded as GDI reports them.
struct FaceMetrics {
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    // On the FW_ scale.
    int weight = 0;
    bool fixedPitch = false;
    bool italic = false;
    // Rows below the baseline where the underline starts, and its thickness.
    int underlineOffset = 0;
    int underlineThickness = 1;
    // Rows above the baseline where the strikeout's top lies, and its thickness.
    int strikeoutOffset = 0;
    int strikeoutThickness = 1;
    std::string family;

    int Height() const { return ascent + descent; }
};

class FontFace {
public:
    // Opens the face at the size lfHeight stands for: below zero the em height in pixels,
    // above zero the cell height (ascent + descent), zero a default. Null when FreeType cannot
    // open the file or scale it. With the engine's lock held.
    static std::shared_ptr<FontFace> Open(FT_LibraryRec_* library, const FontFile& file, LONG lfHeight);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FaceMetrics& Metrics() const { return metrics; }

    // The bytes (Windows-1252) as glyphs on one line. Takes the engine's lock.
    GlyphRun Layout(std::string_view text) const;

    // The em height the default size (lfHeight 0) gives: that of 8 points at the logical DPI.
    static int DefaultEmPixels();
    // Whether runs apply the face's kerning pairs (off, as on the platform).
    static constexpr bool kUseKerning = false;

private:
    FontFace(FT_FaceRec_* face, const FaceMetrics& metrics);
    std::shared_ptr<const Glyph> GlyphOf(unsigned char byte) const;

    FT_FaceRec_* const face;
    const FaceMetrics metrics;
    const bool kerning;
    // Filled under the engine's lock.
    mutable std::array<std::shared_ptr<const Glyph>, 256> glyphs;
};

}  // namespace plat::gdi
