// FreeType and fontconfig for the whole process: the one lock over both, and the faces that
// logical fonts map to.
//
// Neither library may be used from two threads at once on the same objects, and GDI calls
// come from any thread, so every call into them runs under this engine's lock. The lock is
// never held while pixels are touched: glyphs come out of the faces as finished masks and
// are drawn after it is released. The engine itself lives as long as the process; only
// fontconfig's configuration is given back at exit (see FontMatcher).
#pragma once

#include "platform/win32/WinGdi.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/FontMatcher.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace plat::gdi {

class FontEngine {
public:
    static FontEngine& Get();

    std::mutex& Mutex() { return mutex; }

    // The face a logical font maps to at its size, shared by every font that maps to the same
    // file and size; null only when not even the fallback face opens.
    std::shared_ptr<const FontFace> Realise(const LOGFONTA& request);

private:
    FontEngine();
    std::shared_ptr<const FontFace> OpenLocked(const FontFile& file, LONG lfHeight);
    static void CloseMatcherAtExit();

    std::mutex mutex;
    FT_LibraryRec_* library = nullptr;
    FontMatcher matcher;
    // Kept for the life of the process: a dialog program asks for a handful of sizes.
    std::map<std::tuple<std::string, int, LONG>, std::shared_ptr<const FontFace>> faces;
};

}  // namespace plat::gdi
