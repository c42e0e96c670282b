#include "platform/gdi/FontFace.h"

#include "platform/win32/WinGdi.h"
#include "platform/gdi/AnsiCharacters.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/LogicalDpi.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <new>

namespace plat::gdi {

namespace {

int Round(double value) { return static_cast<int>(std::lround(value)); }

// Larger requests are drawn at this size: a glyph mask grows with its square, and nothing on
// a 1920 x 1080 screen needs characters taller than this.
constexpr LONG kMaxPixels = 2048;

// The vertical extent GDI gives a TrueType face: the OS/2 table's Windows ascent and
// descent, which bound every glyph the designer meant to show; the horizontal header's
// where a face has no OS/2 table.
struct DesignExtent {
    double ascent = 0;
    double descent = 0;
};

DesignExtent DesignExtentOf(FT_Face face)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
        return DesignExtent{static_cast<double>(os2->usWinAscent), static_cast<double>(os2->usWinDescent)};
    return DesignExtent{static_cast<double>(face->ascender), static_cast<double>(-face->descender)};
}

// The pixels of a rendered bitmap as coverage: grey levels as they are, one-bit pixels of
// embedded bitmaps as none or full.
void CopyCoverage(const FT_Bitmap& bitmap, Glyph& glyph)
{
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * glyph.rows, 0);
    for (int y = 0; y < glyph.rows; ++y) {
        const unsigned char* in = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::uint8_t* out = glyph.coverage.data() + static_cast<std::size_t>(y) * glyph.width;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const int levels = std::max(1, static_cast<int>(bitmap.num_grays) - 1);
            for (int x = 0; x < glyph.width; ++x) out[x] = static_cast<std::uint8_t>(in[x] * 255 / levels);
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int x = 0; x < glyph.width; ++x) out[x] = (in[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
    }
}

}  // namespace

std::shared_ptr<FontFace> FontFace::Open(FT_LibraryRec_* library, const FontFile& file, LONG lfHeight)
{
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) return nullptr;
    auto fail = [&] {
        FT_Done_Face(face);
        return nullptr;
    };
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return fail();
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);

    const DesignExtent design = DesignExtentOf(face);
    const double cellUnits = design.ascent + design.descent;
    if (cellUnits <= 0) return fail();
    const double upem = face->units_per_EM;

    // lfHeight below zero is the em (character) height, above zero the cell height; the
    // cell is em x cellUnits / upem tall.
    FaceMetrics m;
    double em = 0;
    if (lfHeight > 0) {
        const double cell = std::min(lfHeight, kMaxPixels);
        em = cell * upem / cellUnits;
        m.ascent = Round(cell * design.ascent / cellUnits);
        m.descent = static_cast<int>(cell) - m.ascent;
        m.internalLeading = std::max(0, static_cast<int>(cell) - Round(em));
    } else {
        const int pixels = lfHeight < 0 ? static_cast<int>(std::min<std::int64_t>(-std::int64_t{lfHeight}, kMaxPixels))
                                        : DefaultEmPixels();
        em = pixels;
        m.ascent = Round(em * design.ascent / upem);
        m.descent = Round(em * design.descent / upem);
        m.internalLeading = std::max(0, m.ascent + m.descent - pixels);
    }
    if (em <= 0 || FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72) != 0) return fail();
    const double scale = em / upem;

    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const bool hasOs2 = os2 && os2->version != 0xFFFF;
    // The line gap the face asks for beyond what the Windows extent already covers.
    if (hhea) {
        const double gap = hhea->Line_Gap - (cellUnits - (hhea->Ascender - hhea->Descender));
        m.externalLeading = std::max(0, Round(gap * scale));
    }
    m.maxCharWidth = Round(face->max_advance_width * scale);
    const bool boldStyle = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    m.weight = hasOs2 && os2->usWeightClass > 0 ? os2->usWeightClass : (boldStyle ? FW_BOLD : FW_NORMAL);
    m.fixedPitch = FT_IS_FIXED_WIDTH(face);
    m.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    m.family = face->family_name ? face->family_name : "";

    // FreeType gives the underline's centre; GDI keeps it inside the cell.
    m.underlineThickness = std::max(1, Round(face->underline_thickness * scale));
    m.underlineOffset = std::max(0, Round(-face->underline_position * scale - m.underlineThickness / 2.0));
    m.underlineOffset = std::max(0, std::min(m.underlineOffset, m.descent - m.underlineThickness));
    if (hasOs2 && os2->yStrikeoutSize > 0) {
        m.strikeoutThickness = std::max(1, Round(os2->yStrikeoutSize * scale));
        m.strikeoutOffset = Round(os2->yStrikeoutPosition * scale);
    } else {
        m.strikeoutThickness = m.underlineThickness;
        m.strikeoutOffset = Round(m.ascent / 3.0);
    }

    // The average width the face states; without one, the width of "x", as the description
    // of TEXTMETRIC has it.
    m.aveCharWidth = hasOs2 && os2->xAvgCharWidth > 0 ? Round(os2->xAvgCharWidth * scale) : 0;
    if (m.aveCharWidth <= 0 && FT_Load_Char(face, 'x', FT_LOAD_DEFAULT) == 0)
        m.aveCharWidth = static_cast<int>((face->glyph->advance.x + 32) >> 6);

    std::unique_ptr<FontFace> opened(new (std::nothrow) FontFace(face, m));
    if (!opened) return fail();
    return std::shared_ptr<FontFace>(std::move(opened));
}

// Text calls on the platform place each character by its advance alone, without the face's
// kerning pairs; doing the same keeps lines exactly as wide, so text breaks where it would.
FontFace::FontFace(FT_FaceRec_* f, const FaceMetrics& m) : face(f), metrics(m), kerning(kUseKerning && FT_HAS_KERNING(f)) {}

// The engine keeps every face it opens for the life of the process, so a face is only
// destroyed where the engine failed to keep it, with the engine's lock already held.
FontFace::~FontFace() { FT_Done_Face(face); }

std::shared_ptr<const Glyph> FontFace::GlyphOf(unsigned char byte) const
{
    if (glyphs[byte]) return glyphs[byte];
    auto glyph = std::make_shared<Glyph>();
    glyph->index = FT_Get_Char_Index(face, UnicodeFromAnsi(byte));
    // Hinted outlines, grey-level rendering: the anti-aliased look of a Windows desktop.
    if (FT_Load_Glyph(face, glyph->index, FT_LOAD_DEFAULT | FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        glyph->advance = static_cast<int>((slot->advance.x + 32) >> 6);
        glyph->left = slot->bitmap_left;
        glyph->top = slot->bitmap_top;
        CopyCoverage(slot->bitmap, *glyph);
    }
    glyphs[byte] = glyph;
    return glyph;
}

GlyphRun FontFace::Layout(std::string_view text) const
{
    GlyphRun run;
    run.glyphs.reserve(text.size());
    std::lock_guard lock(FontEngine::Get().Mutex());
    int pen = 0;
    unsigned previous = 0;
    for (char c : text) {
        auto glyph = GlyphOf(static_cast<unsigned char>(c));
        if (kerning && previous && glyph->index) {
            FT_Vector delta{};
            if (FT_Get_Kerning(face, previous, glyph->index, FT_KERNING_DEFAULT, &delta) == 0)
                pen += static_cast<int>((delta.x + 32) >> 6);
        }
        previous = glyph->index;
        run.glyphs.push_back(PlacedGlyph{glyph, pen});
        pen += glyph->advance;
    }
    run.width = pen;
    return run;
}

int FontFace::DefaultEmPixels() { return (8 * LogicalDpi() + 36) / 72; }

}  // namespace plat::gdi
