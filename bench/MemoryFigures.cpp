/*
 * Turns one probe's measurements into text and back, so that they can cross a process boundary as
 * key=value words. Both functions must use the same keys: one that only the writer knows is
 * skipped, and one that only the parser knows leaves its field at the default. The error message
 * goes last because it is free text, which the word-by-word parse could not carry.
 */
#include "bench/MemoryFigures.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace bench {

std::string FormatFigures(const MemoryFigures& f)
{
    char line[512];
    std::snprintf(line, sizeof line,
                  "ok=%d frames=%d accounted=%lld pictures=%lld surface=%lld heap=%lld heap-peak=%lld window-image=%lld "
                  "peak=%lld rss=%lld\n",
                  f.ok ? 1 : 0, f.frames, static_cast<long long>(f.accounted), static_cast<long long>(f.pictureBytes),
                  static_cast<long long>(f.surfaceBytes), static_cast<long long>(f.heap),
                  static_cast<long long>(f.heapPeak), static_cast<long long>(f.windowImage),
                  static_cast<long long>(f.peakRss), static_cast<long long>(f.rss));
    std::string text = line;
    if (!f.ok) text += "error=" + f.error + "\n";
    return text;
}

MemoryFigures ParseFigures(const std::string& text)
{
    MemoryFigures f;
    // Cuts the message off first, so that a word such as frames=3 inside it is not taken for a
    // figure. Without a message, find gives npos and the whole text is kept.
    std::istringstream in(text.substr(0, text.find("error=")));
    std::string token;
    while (in >> token) {
        auto eq = token.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = token.substr(0, eq);
        const long long n = std::atoll(token.c_str() + eq + 1);
        if (key == "ok") f.ok = n != 0;
        else if (key == "frames") f.frames = static_cast<int>(n);
        else if (key == "accounted") f.accounted = n;
        else if (key == "pictures") f.pictureBytes = n;
        else if (key == "surface") f.surfaceBytes = n;
        else if (key == "heap") f.heap = n;
        else if (key == "heap-peak") f.heapPeak = n;
        else if (key == "window-image") f.windowImage = n;
        else if (key == "peak") f.peakRss = n;
        else if (key == "rss") f.rss = n;
    }
    if (auto at = text.find("error="); at != std::string::npos) {
        f.error = text.substr(at + 6);
        while (!f.error.empty() && f.error.back() == '\n') f.error.pop_back();
    }
    return f;
}

}  // namespace bench
