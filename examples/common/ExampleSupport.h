// What both examples need beside the window class: a command line split into its arguments,
// and a snapshot of picture windows written as a BMP file (which the examples' tests check).
#pragma once

#include "platform/win32/win32.h"

#include <cstdio>
#include <string>
#include <vector>

namespace example {

// The arguments of a WinMain command line: split at spaces and tabs, double quotes keep
// spaces together (a name with a quote of its own is not handled).
inline std::vector<std::string> SplitCommandLine(const char* line)
{
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false, any = false;
    for (const char* c = line ? line : ""; *c; ++c) {
        if (*c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((*c == ' ' || *c == '\t') && !quoted) {
            if (any) arguments.push_back(current);
            current.clear();
            any = false;
        } else {
            current += *c;
            any = true;
        }
    }
    if (any) arguments.push_back(current);
    return arguments;
}

// Writes what the windows show, side by side from left to right, as one 24-bit BMP file.
inline bool WriteSnapshot(const char* path, const std::vector<HWND>& windows)
{
    LONG width = 0, height = 0;
    for (HWND window : windows) {
        RECT area;
        GetClientRect(window, &area);
        width += area.right;
        if (area.bottom > height) height = area.bottom;
    }
    if (width <= 0 || height <= 0) return false;
    HDC screen = GetDC(windows.front());
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    LONG x = 0;
    for (HWND window : windows) {
        RECT area;
        GetClientRect(window, &area);
        HDC source = GetDC(window);
        BitBlt(memory, x, 0, area.right, area.bottom, source, 0, 0, SRCCOPY);
        ReleaseDC(window, source);
        x += area.right;
    }
    SelectObject(memory, previous);

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up, as a BMP file keeps its rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    const DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    std::vector<BYTE> pixels(rowBytes * height);
    const int lines = GetDIBits(memory, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(windows.front(), screen);
    if (lines != height) return false;

    // The file header (14 bytes, little-endian): "BM", the file's size, 0, where the pixels start.
    info.bmiHeader.biSizeImage = static_cast<DWORD>(pixels.size());
    const DWORD offset = 14 + sizeof info.bmiHeader;
    const DWORD fileSize = offset + info.bmiHeader.biSizeImage;
    const BYTE header[14] = {'B', 'M', BYTE(fileSize), BYTE(fileSize >> 8), BYTE(fileSize >> 16), BYTE(fileSize >> 24),
                             0, 0, 0, 0, BYTE(offset), BYTE(offset >> 8), BYTE(offset >> 16), BYTE(offset >> 24)};
    std::FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    bool written = std::fwrite(header, sizeof header, 1, out) == 1 &&
                   std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
                   std::fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace example
