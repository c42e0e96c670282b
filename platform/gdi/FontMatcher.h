// Which font file stands for a logical font: fontconfig's choice.
//
// Windows families such as "MS Sans Serif" are not on Linux. The platform's interface faces
// are set in Liberation Sans when it is installed (scripts/setup installs it): its widths
// are close to theirs, so dialog text wraps where it would there. Any other family goes to
// fontconfig's substitution rules (a face of the same kind, commonly DejaVu Sans). When
// fontconfig has nothing, DejaVu Sans (which scripts/setup installs too) is the fixed
// fallback.
//
// The matcher loads a fontconfig configuration of its own rather than the library's
// default one, so that it can give it back: fontconfig's configuration parser leaves memory
// that only destroying the configuration frees, and leak checkers report it otherwise.
// Not thread-safe: the font engine calls it under its lock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct _FcConfig;

namespace plat::gdi {

struct FontFile {
    std::string path;
    // The face within a collection file.
    int index = 0;
};

class FontMatcher {
public:
    FontMatcher();
    ~FontMatcher();
    FontMatcher(const FontMatcher&) = delete;
    FontMatcher& operator=(const FontMatcher&) = delete;

    // fontconfig's best face for the family, weight (FW_ scale) and slant; nothing when it
    // has none.
    std::optional<FontFile> Match(std::string_view family, int weight, bool italic);

    // DejaVu Sans in the weight and slant asked for, as fontconfig finds it or at its usual
    // path.
    FontFile Fallback(int weight, bool italic);

    // Gives fontconfig's configuration back; from then on only the fixed fallback is found.
    void Close();

private:
    // With `exactFamily`, only a face of that very family will do.
    std::optional<FontFile> Find(std::string_view family, int weight, bool italic, bool exactFamily = false);

    _FcConfig* config = nullptr;
};

}  // namespace plat::gdi
