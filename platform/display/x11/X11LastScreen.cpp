#include "platform/display/x11/X11LastScreen.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace plat::display {

namespace {

const char* Path()
{
    static const char* path = [] {
        const char* named = std::getenv("ANIMORA_X11_LAST_SCREEN");
        return named && *named ? named : nullptr;
    }();
    return path;
}

// A channel of an X pixel as 8 bits, whatever the depth.
unsigned char Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0) return 0;
    const int bits = std::popcount(mask);
    const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    return static_cast<unsigned char>(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
}

}  // namespace

bool X11LastScreen::Wanted() { return Path() != nullptr; }

void X11LastScreen::Write(::Display* display, ::Window root, int width, int height)
{
    const char* path = Path();
    if (!path || width <= 0 || height <= 0) return;
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image) return;
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            rgb.push_back(Channel(p, image->red_mask));
            rgb.push_back(Channel(p, image->green_mask));
            rgb.push_back(Channel(p, image->blue_mask));
        }
    XDestroyImage(image);
    // Whole or not at all: a reader never sees half a picture.
    const std::string part = std::string(path) + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (!file) return;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    const bool written = std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
    if (std::fclose(file) == 0 && written) {
        std::rename(part.c_str(), path);
    } else {
        std::remove(part.c_str());
    }
}

}  // namespace plat::display
