/*
 * Turns a top-down grid of COLORREF pixels into an 8-bit RGB PNG through libpng, one row at a
 * time. libpng errors do not return: OnPngError stores the reason in the string registered with
 * the write struct, then jumps back into WritePng, which frees libpng's structs, closes the file
 * and passes the reason on through Failed.
 */
#include "tools/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool Failed(std::string* error, std::string why)
{
    if (error) *error = std::move(why);
    return false;
}

// libpng reports a failed write by its error handler; the system's reason is still in errno.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = errno ? std::strerror(errno) : message;
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<COLORREF>& pixels, std::string* error)
{
    // The cast widens the product before multiplying, so it is not computed in int; a 4 by 3
    // picture needs exactly 12 pixels.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height)
        return Failed(error, "no picture to write");
    errno = 0;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return Failed(error, std::strerror(errno));

    std::string pngError;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Built before setjmp, so a jump back from libpng skips neither its construction nor its
    // destructor.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    if (!png || !info) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        return Failed(error, "out of memory");
    }
    // Returns 0 on the direct call and 1 when OnPngError jumps here; it must precede the libpng
    // calls that can fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return Failed(error, pngError);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // COLORREF keeps red in the low byte, so 0x000080FF becomes the bytes 255, 128, 0.
            COLORREF c = pixels[static_cast<std::size_t>(y) * width + x];
            row[static_cast<std::size_t>(x) * 3] = GetRValue(c);
            row[static_cast<std::size_t>(x) * 3 + 1] = GetGValue(c);
            row[static_cast<std::size_t>(x) * 3 + 2] = GetBValue(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes reach the disk only now, so a full disk may show here first.
    errno = 0;
    const bool flushed = std::fflush(file) == 0;
    // Saved because fclose, which must run even after a failed flush, may overwrite errno.
    const int flushError = errno;
    if (std::fclose(file) != 0 || !flushed) return Failed(error, std::strerror(flushed ? errno : flushError));
    return true;
}
