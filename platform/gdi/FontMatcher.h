// Which font file stands for a logical font: fontconfig's choice.
//
// Windows families such as "MS Sans Serif" are not on Linux; fontconfig's substitution
// rules map them to a face of the same kind (a sans face, commonly DejaVu Sans), which is
// what the dialogs are meant to look like here. When fontconfig has nothing, DejaVu Sans
// (which scripts/setup installs) is the fixed fallback.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat::gdi {

struct FontFile {
    std::string path;
    // The face within a collection file.
    int index = 0;
};

// fontconfig's best face for the family, weight (FW_ scale) and slant; nothing when it has
// none. Called with the font engine's lock held: that lock also serialises fontconfig.
std::optional<FontFile> MatchFontFile(std::string_view family, int weight, bool italic);

// DejaVu Sans in the weight and slant asked for, as fontconfig finds it or at its usual path.
FontFile FallbackFontFile(int weight, bool italic);

}  // namespace plat::gdi
