#include "platform/codecs/PngDecoder.h"

#include "platform/codecs/OpacityScan.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

namespace plat::codecs {

namespace {

// libpng reports a fatal error by calling back and never returning: we jump back to the
// phase that was running. The phases below keep every C++ object outside the frames that
// libpng may jump out of, so no destructor is ever skipped.

[[noreturn]] void OnPngError(png_structp png, png_const_charp /*message*/)
{
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

struct MemorySource {
    std::span<const std::uint8_t> data;
    std::size_t position = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (length > source->data.size() - source->position) png_error(png, "data ends early");
    std::memcpy(out, source->data.data() + source->position, length);
    source->position += length;
}

class PngReader {
public:
    PngReader()
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
        if (png) info = png_create_info_struct(png);
    }
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool Valid() const { return png != nullptr && info != nullptr; }

    // Reads up to and including IHDR and the chunks before the image data, and sets up the
    // conversion to 8-bit RGBA. False on any libpng error.
    bool ReadHeader(MemorySource& source, png_uint_32& width, png_uint_32& height)
    {
        if (setjmp(png_jmpbuf(png))) return false;
        png_set_read_fn(png, &source, ReadFromMemory);
        // libpng's own limit is a second line of defence; the caller checks the pixel count.
        png_set_user_limits(png, static_cast<png_uint_32>(kMaxPicturePixels),
                            static_cast<png_uint_32>(kMaxPicturePixels));
        png_read_info(png, info);

        int bitDepth = 0;
        int colorType = 0;
        png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
        png_set_expand(png);  // palette to RGB, low gray depths to 8 bits, tRNS to alpha
        if (bitDepth == 16) png_set_scale_16(png);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // only where no alpha channel results
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        return png_get_rowbytes(png, info) == static_cast<png_size_t>(width) * 4;
    }

    bool ReadRows(png_bytepp rows)
    {
        if (setjmp(png_jmpbuf(png))) return false;
        png_read_image(png, rows);
        return true;
    }

private:
    png_structp png = nullptr;
    png_infop info = nullptr;
};

std::optional<RgbaImage> Decode(std::span<const std::uint8_t> data)
{
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) return std::nullopt;
    PngReader reader;
    if (!reader.Valid()) return std::nullopt;
    MemorySource source{data, 0};
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!reader.ReadHeader(source, width, height)) return std::nullopt;
    if (!PictureSizeAllowed(width, height)) return std::nullopt;

    RgbaImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    // libpng writes R, G, B, A bytes straight into the pixel storage; they are turned into
    // 0xAARRGGBB words in place afterwards.
    auto* bytes = reinterpret_cast<png_byte*>(image.pixels.data());
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = bytes + static_cast<std::size_t>(y) * width * 4;
    if (!reader.ReadRows(rows.data())) return std::nullopt;

    for (std::uint32_t& pixel : image.pixels) {
        std::uint8_t rgba[4];
        std::memcpy(rgba, &pixel, 4);
        pixel = (std::uint32_t{rgba[3]} << 24) | (std::uint32_t{rgba[0]} << 16) | (std::uint32_t{rgba[1]} << 8) | rgba[2];
    }
    image.hasAlpha = AnyPixelTranslucent(image.pixels);
    return image;
}

}  // namespace

std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> data)
{
    try {
        return Decode(data);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace plat::codecs
