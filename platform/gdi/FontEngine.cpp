/*
 * Maps a LOGFONT to an open face: the matcher names a file, and OpenLocked returns the cached face
 * or opens it. Realise holds the mutex for the whole lookup, so OpenLocked takes no lock and must
 * be called with it held.
 */
#include "platform/gdi/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>

namespace plat::gdi {

FontEngine& FontEngine::Get()
{
    // Never destroyed: fonts selected into DCs that outlive static destruction still draw.
    static FontEngine* engine = new FontEngine;
    return *engine;
}

FontEngine::FontEngine()
{
    FT_Library created = nullptr;
    // If this fails, library stays null and Realise returns null for every request.
    if (FT_Init_FreeType(&created) == 0) library = created;
    std::atexit(CloseMatcherAtExit);
}

void FontEngine::CloseMatcherAtExit()
{
    FontEngine& engine = Get();
    std::lock_guard lock(engine.mutex);
    engine.matcher.Close();
}

std::shared_ptr<const FontFace> FontEngine::OpenLocked(const FontFile& file, LONG lfHeight)
{
    const auto key = std::make_tuple(file.path, file.index, lfHeight);
    if (auto it = faces.find(key); it != faces.end()) return it->second;
    std::shared_ptr<const FontFace> face = FontFace::Open(library, file, lfHeight);
    // A failed open is not cached, so a later request tries again.
    if (face) faces.emplace(key, face);
    return face;
}

std::shared_ptr<const FontFace> FontEngine::Realise(const LOGFONTA& request)
{
    std::lock_guard lock(mutex);
    if (!library) return nullptr;
    const std::string_view family(request.lfFaceName, strnlen(request.lfFaceName, LF_FACESIZE));
    const int weight = static_cast<int>(request.lfWeight);
    const bool italic = request.lfItalic != 0;
    if (auto file = matcher.Match(family, weight, italic)) {
        // A matched file that does not open falls through to the fallback face.
        if (auto face = OpenLocked(*file, request.lfHeight)) return face;
    }
    return OpenLocked(matcher.Fallback(weight, italic), request.lfHeight);
}

}  // namespace plat::gdi
