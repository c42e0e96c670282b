/*
 * Turns a string into the lines to draw. Unless one line is asked for, the text is cut at line
 * breaks, each paragraph has its '&' prefixes resolved, and only then are its words broken to the
 * width. That order lets widths be measured without the prefix characters, and it means underline
 * positions refer to the whole resolved paragraph until Slice shifts them for each line.
 */
#include "platform/gdi/TextLayout.h"

namespace plat::gdi {

namespace {

// The views point into text and last only as long as it does. "a\r\n\nb" gives "a", "" and "b";
// empty text gives nothing.
std::vector<std::string_view> Paragraphs(std::string_view text)
{
    std::vector<std::string_view> paragraphs;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        paragraphs.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) paragraphs.push_back(text.substr(start));
    return paragraphs;
}

LayoutLine ResolvePrefixes(std::string_view text, bool prefixes)
{
    LayoutLine line;
    if (!prefixes) {
        line.text = text;
        return line;
    }
    line.text.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            line.text += text[i];
            continue;
        }
        if (++i == text.size()) break;
        // Taken before the append, the index names the character about to be added: "a&b" becomes
        // "ab" with index 1.
        if (text[i] != '&') line.underlined.push_back(line.text.size());
        line.text += text[i];
    }
    return line;
}

// [from, to) of the paragraph as a line of its own.
LayoutLine Slice(const LayoutLine& paragraph, std::size_t from, std::size_t to)
{
    LayoutLine line;
    line.text = paragraph.text.substr(from, to - from);
    for (std::size_t i : paragraph.underlined)
        if (i >= from && i < to) line.underlined.push_back(i - from);
    return line;
}

// With one pixel per character and a width of 5, "ab cd ef" gives "ab cd" and "ef". Leading spaces
// of the paragraph stay in its first line, and a paragraph of spaces alone gives one empty line.
void BreakWords(const LayoutLine& paragraph, int width, const MeasureText& measure, std::vector<LayoutLine>& lines)
{
    const std::string& s = paragraph.text;
    const std::size_t n = s.size();
    // The loop below would add nothing for an empty paragraph, which must still show as a blank
    // line.
    if (n == 0) {
        lines.push_back(paragraph);
        return;
    }
    std::size_t pos = 0;
    while (pos < n) {
        // The line runs to the end of the last word that still fits, and to the end of the
        // first word whatever its width.
        std::size_t end = pos;
        std::size_t chosen = pos;
        while (end < n) {
            while (end < n && s[end] == ' ') ++end;
            // Spaces that end the paragraph end the line as well, without being part of it.
            if (end == n) break;
            while (end < n && s[end] != ' ') ++end;
            // While chosen equals pos no word has been taken; accepting the first one unmeasured
            // guarantees that pos moves on.
            if (chosen != pos && measure(std::string_view(s).substr(pos, end - pos)) > width) break;
            chosen = end;
        }
        lines.push_back(Slice(paragraph, pos, chosen));
        pos = chosen;
        while (pos < n && s[pos] == ' ') ++pos;
    }
}

}  // namespace

std::vector<LayoutLine> LayOutText(std::string_view text, const LayoutOptions& options, int width,
                                   const MeasureText& measure)
{
    std::vector<LayoutLine> lines;
    if (options.singleLine) {
        // Line break characters stay in the text here, and wordBreak has no effect.
        if (!text.empty()) lines.push_back(ResolvePrefixes(text, options.prefixes));
        return lines;
    }
    for (std::string_view paragraph : Paragraphs(text)) {
        LayoutLine resolved = ResolvePrefixes(paragraph, options.prefixes);
        if (options.wordBreak)
            BreakWords(resolved, width, measure, lines);
        else
            lines.push_back(std::move(resolved));
    }
    return lines;
}

}  // namespace plat::gdi
