#include "platform/gdi/FontMatcher.h"

#include "platform/core/FaultInjection.h"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <memory>
#include <string>

namespace plat::gdi {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

constexpr int kBoldWeight = 600;

}  // namespace

FontMatcher::FontMatcher() : config(FcInitLoadConfigAndFonts()) {}

FontMatcher::~FontMatcher() { Close(); }

void FontMatcher::Close()
{
    if (config) FcConfigDestroy(config);
    config = nullptr;
}

namespace {

// The platform's user-interface faces. Liberation Sans has the metrics of the platform's
// Arial, which are close to these faces' widths, so text set in it takes about the room it
// takes there and breaks where it would; fontconfig alone would give them its default sans.
constexpr std::string_view kInterfaceFaces[] = {"MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg",
                                                "MS Shell Dlg 2", "Tahoma", "Arial"};
constexpr const char* kInterfaceStandIn = "Liberation Sans";

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsInterfaceFace(std::string_view family)
{
    for (std::string_view face : kInterfaceFaces)
        if (SameName(face, family)) return true;
    return false;
}

}  // namespace

std::optional<FontFile> FontMatcher::Find(std::string_view family, int weight, bool italic, bool exactFamily)
{
    if (!config) return std::nullopt;
    Pattern pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    const std::string name(family);
    if (!name.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // Two weights only: the platform's mapper picks a bold face from 600 up, and fonts here
    // rarely carry the weights between.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight >= kBoldWeight ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // GDI draws outlines at any size; a bitmap-only face would fail at most of them.
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (!FcConfigSubstitute(config, pattern.get(), FcMatchPattern)) return std::nullopt;
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config, pattern.get(), &result));
    if (!match || result != FcResultMatch) return std::nullopt;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    if (exactFamily) {
        FcChar8* found = nullptr;
        if (FcPatternGetString(match.get(), FC_FAMILY, 0, &found) != FcResultMatch || !found ||
            !SameName(reinterpret_cast<const char*>(found), family))
            return std::nullopt;
    }
    int index = 0;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    return FontFile{reinterpret_cast<const char*>(file), index};
}

std::optional<FontFile> FontMatcher::Match(std::string_view family, int weight, bool italic)
{
    // Tests take fontconfig's answer away to reach the fallback.
    if (plat::ShouldFail("FontMatcher::Match")) return std::nullopt;
    if (IsInterfaceFace(family)) {
        if (auto standIn = Find(kInterfaceStandIn, weight, italic, true)) return standIn;
    }
    return Find(family, weight, italic);
}

FontFile FontMatcher::Fallback(int weight, bool italic)
{
    if (auto found = Find("DejaVu Sans", weight, italic)) return *found;
    return FontFile{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0};
}

}  // namespace plat::gdi
