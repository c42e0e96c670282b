/*
 * Maps single-byte text to Unicode and encodes it as UTF-8, one byte at a time. Every byte value
 * yields a character, so no input is rejected.
 */
#include "platform/gdi/AnsiCharacters.h"

#include <array>

namespace plat::gdi {

char32_t UnicodeFromAnsi(unsigned char byte)
{
    static constexpr std::array<char32_t, 32> k80to9F = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    // The table is indexed from 0x80, so 0x80 takes entry 0 and 0x9F entry 31; other bytes are
    // their own code points.
    if (byte >= 0x80 && byte <= 0x9F) return k80to9F[byte - 0x80];
    return byte;
}

std::string Utf8FromAnsi(std::string_view text)
{
    std::string out;
    // A minimum only: one input byte can become three.
    out.reserve(text.size());
    for (char c : text) {
        const char32_t u = UnicodeFromAnsi(static_cast<unsigned char>(c));
        // Windows-1252 reaches no further than the Basic Multilingual Plane.
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            // 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // 0x20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

}  // namespace plat::gdi
