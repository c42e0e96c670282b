/*
 * Builds the pictures the decoder tests feed in, and sweeps damaged copies of them through a
 * decoder. DIB, BMP and icon files are put together by hand with a little-endian byte writer:
 * BuildDib makes the core, BuildBmp puts a file header before it, and BuildIconFile packs several
 * images behind a directory. PNG and JPEG pictures come from libpng and libjpeg, whose errors jump
 * out of a small inner function and are turned into exceptions by the outer one. SweepDamage ties
 * in with this by checking each decoded result for consistency.
 */
#include "tests/platform/codecs/TestImages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <stdexcept>

namespace imagetest {

ByteWriter& ByteWriter::U8(std::uint8_t value)
{
    bytes.push_back(value);
    return *this;
}

// Low byte first, as the Windows formats need: 0x1234 is written 34 12. U32 builds on this in the
// same order.
ByteWriter& ByteWriter::U16(std::uint16_t value)
{
    return U8(static_cast<std::uint8_t>(value)).U8(static_cast<std::uint8_t>(value >> 8));
}

ByteWriter& ByteWriter::U32(std::uint32_t value)
{
    return U16(static_cast<std::uint16_t>(value)).U16(static_cast<std::uint16_t>(value >> 16));
}

ByteWriter& ByteWriter::Append(std::span<const std::uint8_t> more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
}

ByteWriter& ByteWriter::Append(std::initializer_list<std::uint8_t> more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
}

// Overwrites four bytes already written, low byte first, and does not extend the data: at() throws
// if the offset runs past the end.
void ByteWriter::PatchU32(std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

namespace {

// The number of bytes ahead of the pixel data in what BuildDib returns. BuildBmp splits the DIB at
// this point, so it has to agree with BuildDib on where masks and palette go and how large they
// are. A 40-byte header with a two-colour palette and no masks gives 40 + 2 * 4 = 48.
std::size_t TablesSize(const DibSpec& shape)
{
    std::size_t size = shape.headerSize;
    if (shape.headerSize < 52) size += 4 * shape.masks.size();
    size += shape.palette.size() * (shape.headerSize == 12 ? 3 : 4);
    return size;
}

}  // namespace

Bytes BuildDib(const DibSpec& shape)
{
    ByteWriter out;
    out.U32(shape.headerSize);
    // The 12-byte header has 16-bit sides and ends after the bit count, with no compression or
    // colour count.
    if (shape.headerSize == 12) {
        out.U16(static_cast<std::uint16_t>(shape.width)).U16(static_cast<std::uint16_t>(shape.height));
        out.U16(1).U16(shape.bitCount);
    } else {
        // A negative height, which marks a top-down bitmap, survives the cast as its two's
        // complement.
        out.U32(static_cast<std::uint32_t>(shape.width)).U32(static_cast<std::uint32_t>(shape.height));
        out.U16(1).U16(shape.bitCount);
        out.U32(shape.compression).U32(static_cast<std::uint32_t>(shape.bits.size()));
        out.U32(3780).U32(3780);  // 96 dpi
        out.U32(shape.colorsUsed).U32(0);
        std::size_t headerEnd = shape.headerSize;
        // The fields so far fill 40 bytes. In a header of 52 bytes or more the masks are its next
        // fields; with a 40-byte header they follow it as a separate table. They begin at offset
        // 40 both ways, and the zero fill brings a longer header up to its stated size.
        if (shape.headerSize >= 52)
            for (std::uint32_t mask : shape.masks) out.U32(mask);
        while (out.Size() < headerEnd) out.U8(0);
        if (shape.headerSize < 52)
            for (std::uint32_t mask : shape.masks) out.U32(mask);
    }
    // Colours are 0x00RRGGBB but stored as B, G, R, with a fourth zero byte except after the
    // 12-byte header.
    for (std::uint32_t rgb : shape.palette) {
        out.U8(static_cast<std::uint8_t>(rgb)).U8(static_cast<std::uint8_t>(rgb >> 8)).U8(static_cast<std::uint8_t>(rgb >> 16));
        if (shape.headerSize != 12) out.U8(0);
    }
    out.Append(shape.bits);
    return out.Data();
}

// The gap goes between the tables and the pixels, and both the file size and the pixel offset in
// the 14-byte file header count it. With 40 bytes of tables and a gap of 4 the pixels begin at 58.
// A decoder that took the pixels to follow the tables directly would read the 0xEE filler.
Bytes BuildBmp(const DibSpec& shape, std::size_t gap)
{
    Bytes dib = BuildDib(shape);
    std::size_t tables = TablesSize(shape);
    ByteWriter out;
    out.Append({'B', 'M'});
    out.U32(static_cast<std::uint32_t>(14 + dib.size() + gap)).U32(0);
    out.U32(static_cast<std::uint32_t>(14 + tables + gap));
    out.Append(std::span(dib).first(tables));
    for (std::size_t i = 0; i < gap; ++i) out.U8(0xEE);
    out.Append(std::span(dib).subspan(tables));
    return out.Data();
}

Bytes BuildIconFile(std::uint16_t type, const std::vector<IconEntry>& entries)
{
    ByteWriter out;
    out.U16(0).U16(type).U16(static_cast<std::uint16_t>(entries.size()));
    // Images follow the directory back to back in entry order, so the first starts at 6 + 16 *
    // count: 22 for one entry, 38 for two. Each entry then moves the offset on by its image's
    // size.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const IconEntry& entry : entries) {
        // The sides are written as the caller gives them and are not compared with the image,
        // which lets a test make the directory contradict it.
        out.U8(entry.width).U8(entry.height).U8(0).U8(0);
        out.U16(entry.planesOrHotSpotX).U16(entry.bitCountOrHotSpotY);
        out.U32(static_cast<std::uint32_t>(entry.image.size())).U32(offset);
        offset += static_cast<std::uint32_t>(entry.image.size());
    }
    for (const IconEntry& entry : entries) out.Append(entry.image);
    return out.Data();
}

// An icon image of one opaque colour: colour rows, then an AND mask of zeros, which hides nothing.
// All rows are alike, so the bottom-up order needs no care here.
Bytes SolidIconDib(int width, int height, int bitCount, std::uint32_t rgb)
{
    DibSpec shape;
    shape.width = width;
    // An icon's DIB header counts the colour rows and the mask rows together.
    shape.height = 2 * height;
    shape.bitCount = static_cast<std::uint16_t>(bitCount);
    // Rows are padded to whole 4-byte units: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, so 12 bytes.
    std::size_t stride = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
    ByteWriter rows;
    for (int y = 0; y < height; ++y) {
        ByteWriter row;
        for (int x = 0; x < width; ++x) {
            switch (bitCount) {
            case 24: row.U8(static_cast<std::uint8_t>(rgb)).U8(static_cast<std::uint8_t>(rgb >> 8)).U8(static_cast<std::uint8_t>(rgb >> 16)); break;
            case 32: row.U32(0xFF000000u | rgb); break;
            case 8: row.U8(1); break;
            default: ADD_FAILURE() << "unsupported depth"; break;
            }
        }
        while (row.Size() < stride) row.U8(0);
        rows.Append(row.Data());
    }
    // The 8-bit rows above hold index 1, so the wanted colour has to be the second entry; index 0
    // is black.
    if (bitCount == 8) {
        shape.palette = {0x000000, rgb};
        shape.colorsUsed = 2;
    }
    std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    for (std::size_t i = 0; i < maskStride * height; ++i) rows.U8(0);
    shape.bits = rows.Data();
    return BuildDib(shape);
}

namespace {

struct PngOutput {
    Bytes bytes;
    std::jmp_buf jump;
};

// libpng hands over its output piece by piece; the pointer given to png_set_write_fn leads back to
// the collecting vector.
void WriteToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    output->bytes.insert(output->bytes.end(), data, data + length);
}

void FlushNothing(png_structp) {}

// libpng requires that an error handler does not return, so this jumps back to the setjmp in
// WritePngInto.
[[noreturn]] void OnWriteError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Kept apart from WritePng so that the vectors live in the caller's frame: a longjmp out of libpng
// then skips no destructors, and cleanup takes place in one spot. Returns false if libpng reported
// an error.
bool WritePngInto(const PngSpec& shape, png_structp png, png_infop info, PngOutput& output, png_bytepp rows,
                  png_colorp palette, png_color_16p transparent)
{
    // Zero on the first pass; after an error, execution resumes here with 1. It has to come before
    // the calls below, since each of them may fail.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &output, WriteToVector, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(shape.width), static_cast<png_uint_32>(shape.height), shape.bitDepth,
                 shape.colorType, shape.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!shape.palette.empty()) png_set_PLTE(png, info, palette, static_cast<int>(shape.palette.size()));
    if (!shape.paletteAlpha.empty())
        png_set_tRNS(png, info, shape.paletteAlpha.data(), static_cast<int>(shape.paletteAlpha.size()), nullptr);
    // Gray and RGB pictures name one transparent colour, where a palette picture has a list of
    // alpha values.
    if (shape.transparentGray || shape.transparentRgb) png_set_tRNS(png, info, nullptr, 0, transparent);
    png_write_info(png, info);
    // Takes complete rows in normal order and does the interlace passes itself if the header asks
    // for them.
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

// Writes a PNG with libpng, or throws std::runtime_error. The rows must hold height equal, already
// packed rows, and height must not be zero, because the row size is found by division.
Bytes WritePng(const PngSpec& shape)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnWriteError, nullptr);
    png_infop info = png_create_info_struct(png);
    PngOutput output;
    std::size_t rowBytes = shape.rows.size() / static_cast<std::size_t>(shape.height);
    // libpng wants pointers to non-const bytes, hence the copy. It must outlive the write, as the
    // row pointers lead into it.
    Bytes rowsCopy = shape.rows;
    std::vector<png_bytep> rows;
    for (int y = 0; y < shape.height; ++y) rows.push_back(rowsCopy.data() + y * rowBytes);
    std::vector<png_color> palette;
    for (std::uint32_t rgb : shape.palette)
        palette.push_back(png_color{static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8), static_cast<png_byte>(rgb)});
    png_color_16 transparent{};
    if (shape.transparentGray) transparent.gray = *shape.transparentGray;
    if (shape.transparentRgb) {
        transparent.red = (*shape.transparentRgb)[0];
        transparent.green = (*shape.transparentRgb)[1];
        transparent.blue = (*shape.transparentRgb)[2];
    }
    bool written = WritePngInto(shape, png, info, output, rows.data(), palette.data(), &transparent);
    // Freed before the throw, so a failed write does not leak libpng's structures.
    png_destroy_write_struct(&png, &info);
    if (!written) throw std::runtime_error("libpng could not write the test picture");
    return output.bytes;
}

namespace {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::uint8_t byte : bytes) {
        crc ^= byte;
        // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Appends length, type, payload and CRC, with numbers high byte first. The type must have at least
// four characters.
void AppendChunk(Bytes& out, const char* type, const Bytes& payload)
{
    auto be32 = [&out](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    // The length counts the payload alone, whereas the CRC covers type and payload. The start is
    // kept as an index because the inserts may move the vector's storage.
    be32(static_cast<std::uint32_t>(payload.size()));
    std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), payload.begin(), payload.end());
    be32(Crc32(std::span(out).subspan(typeAt)));
}

}  // namespace

// Written by hand because libpng refuses to write sizes such as a width of 0. The CRCs are
// correct, so a decoder gets as far as judging the size; there is no image data.
Bytes PngHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) ihdr.push_back(static_cast<std::uint8_t>(v >> shift));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, adaptive filters, no interlace
    AppendChunk(out, "IHDR", ihdr);
    AppendChunk(out, "IEND", {});
    return out;
}

namespace {

// The base must stay the first member: libjpeg passes back a pointer to it, and OnJpegWriteError
// casts that to the whole struct to reach the jump buffer.
struct JpegWriteError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegWriteError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegWriteError*>(info->err)->jump, 1);
}

bool CompressInto(const JpegSpec& shape, jpeg_compress_struct& info, JpegWriteError& errors, unsigned char** buffer,
                  unsigned long* size)
{
    // Set before jpeg_create_compress, because that call can already report an error.
    if (setjmp(errors.jump)) return false;
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(shape.width);
    info.image_height = static_cast<JDIMENSION>(shape.height);
    info.input_components = shape.components;
    // The input colour space has to be known before jpeg_set_defaults, which derives the file's
    // own colour space from it; quality and progression then adjust those defaults.
    info.in_color_space = shape.components == 1 ? JCS_GRAYSCALE : shape.components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, shape.quality, TRUE);
    if (shape.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines moves next_scanline on, which ends the loop and selects the next row.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(shape.samples.data()) +
                       static_cast<std::size_t>(info.next_scanline) * shape.width * shape.components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

Bytes WriteJpeg(const JpegSpec& shape)
{
    jpeg_compress_struct info{};
    JpegWriteError errors{};
    // jpeg_std_error fills in the whole handler table, so the custom exit must be put in after it.
    // The default one would end the test process.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegWriteError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool written = CompressInto(shape, info, errors, &buffer, &size);
    // Works after a failure as well, even one during creation, since info started out zeroed.
    jpeg_destroy_compress(&info);
    Bytes out;
    if (written) out.assign(buffer, buffer + size);
    // jpeg_mem_dest lets libjpeg allocate the output with malloc, so it is released with free, and
    // before the throw.
    std::free(buffer);
    if (!written) throw std::runtime_error("libjpeg could not write the test picture");
    return out;
}

// Turns a picture drawn in letters into pixels, rows one after the other. A letter that the legend
// lacks makes at() throw, so a typing error cannot pass as a colour.
std::vector<std::uint32_t> Pixels(std::initializer_list<std::string_view> rows, const std::map<char, std::uint32_t>& legend)
{
    std::vector<std::uint32_t> pixels;
    for (std::string_view row : rows)
        for (char letter : row) pixels.push_back(legend.at(letter));
    return pixels;
}

namespace {

// What must hold for any result of a decoder, even from a damaged file: either no picture, or an
// allowed size, exactly width * height pixels, and hasAlpha set just when some pixel is not
// opaque. A failed ASSERT leaves this helper alone, so the sweep goes on.
void ExpectConsistent(const std::optional<plat::codecs::RgbaImage>& image)
{
    if (!image) return;
    ASSERT_TRUE(plat::codecs::PictureSizeAllowed(image->width, image->height));
    ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height));
    bool translucent = false;
    for (std::uint32_t pixel : image->pixels) translucent |= (pixel >> 24) != 0xFF;
    ASSERT_EQ(image->hasAlpha, translucent);
}

}  // namespace

// Decodes every proper prefix of the file, then the full file with one byte replaced, at each
// position by each of three values. For a file of 86 bytes that makes 86 + 3 * 86 = 344 decodes,
// so files should be small.
void SweepDamage(const Bytes& file, const Decoder& decode,
                 const std::function<void(const plat::codecs::RgbaImage&, std::size_t prefix)>& checkPrefix)
{
    for (std::size_t length = 0; length < file.size(); ++length) {
        // A fresh allocation of exactly `length` bytes, so the sanitizer sees the end.
        auto prefix = std::make_unique<std::uint8_t[]>(length == 0 ? 1 : length);
        std::memcpy(prefix.get(), file.data(), length);
        std::optional<plat::codecs::RgbaImage> image = decode(std::span<const std::uint8_t>(prefix.get(), length));
        ExpectConsistent(image);
        // Called just for cuts that still produce a picture; a caller without extra demands leaves
        // the function empty.
        if (image && checkPrefix) checkPrefix(*image, length);
    }
    for (std::size_t at = 0; at < file.size(); ++at) {
        for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
            Bytes damaged = file;
            damaged[at] = value;
            // A changed byte may still leave a valid picture with other colours, so nothing beyond
            // consistency can be asked here.
            ExpectConsistent(decode(damaged));
        }
    }
}

}  // namespace imagetest
