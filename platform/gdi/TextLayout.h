// How DrawText splits text into lines, apart from any drawing.
//
// - Unless the text is one line (DT_SINGLELINE), a carriage return, a line feed or the pair
//   of them ends a line; a break at the very end adds no empty line.
// - With prefixes on (no DT_NOPREFIX), "&x" shows x underlined, "&&" shows one '&', and a
//   '&' at the end shows nothing.
// - With word breaking (DT_WORDBREAK), a line ends between words where the next word would
//   pass the width; the spaces at the break are dropped. A word wider than the width is not
//   split: it stands on a line of its own and passes the edge.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::gdi {

struct LayoutLine {
    // What is drawn, prefixes resolved.
    std::string text;
    // Indices into text of the characters a '&' prefix underlines.
    std::vector<std::size_t> underlined;
};

struct LayoutOptions {
    bool singleLine = false;
    bool wordBreak = false;
    bool prefixes = true;
};

// The width in pixels the DC's font gives a string.
using MeasureText = std::function<int(std::string_view)>;

std::vector<LayoutLine> LayOutText(std::string_view text, const LayoutOptions& options, int width,
                                   const MeasureText& measure);

}  // namespace plat::gdi
