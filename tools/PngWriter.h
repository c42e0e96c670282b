// Writes 24-bit PNG files, for tools that save what a window shows.
#pragma once

#include "platform/win32/WinTypes.h"

#include <string>
#include <vector>

// Rows top-down of COLORREF pixels; false when the file cannot be written, with the reason in
// *error when given (the system's words for it, or what libpng said).
bool WritePng(const std::string& path, int width, int height, const std::vector<COLORREF>& pixels,
              std::string* error = nullptr);
