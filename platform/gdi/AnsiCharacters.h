// The characters of the A calls' byte strings.
//
// The A calls take text in the ANSI code page, which for the western locale the product
// targets is Windows-1252: Latin-1 but for 0x80-0x9F, where it places typographic marks.
#pragma once

#include <string>
#include <string_view>

namespace plat::gdi {

// The Unicode character of a Windows-1252 byte. The five bytes the code page leaves
// undefined keep their C1 control values, which no face draws.
char32_t UnicodeFromAnsi(unsigned char byte);

// A whole string in UTF-8, for window systems that take captions so.
std::string Utf8FromAnsi(std::string_view text);

}  // namespace plat::gdi
